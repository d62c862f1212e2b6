#pragma once
// The device face as data: every picture of the main window with its visibility,
// picture, box and stretch flag. A window paints it; the device core changes it.
// Each change that alters what is on screen reports the box it touched, so the
// window can repaint only that area.

#include "panel/Components.h"

#include <QImage>

#include <array>
#include <functional>

namespace quibbler {

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool contains(int x, int y) const
    {
        return x >= left && y >= top && x - left < width && y - top < height;
    }
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Box&, const Box&) = default;
};

struct Component {
    bool visible = false;
    QImage picture;        // null: no picture, the box shows nothing
    Box box;
    bool stretch = false;  // drawn scaled to the box instead of at natural size
};

class Panel {
public:
    using ChangeListener = std::function<void(const Box&)>;

    Panel();

    const Component& operator[](Id id) const { return components_[slot(id)]; }
    bool visible(Id id) const { return components_[slot(id)].visible; }

    void setVisible(Id id, bool visible);
    void setPicture(Id id, const QImage& picture);
    void copyPicture(Id to, Id from) { setPicture(to, components_[slot(from)].picture); }
    void clearPicture(Id id) { setPicture(id, QImage()); }
    void setBox(Id id, const Box& box);
    void setStretch(Id id, bool stretch);

    // Called with every box whose look changed; one listener at a time.
    void setChangeListener(ChangeListener listener) { listener_ = std::move(listener); }

    // The topmost visible component whose box holds the point, or Id::None.
    Id hitTest(int x, int y) const;

private:
    static std::size_t slot(Id id) { return static_cast<std::size_t>(id); }
    void changed(const Box& box) const
    {
        if (listener_ && !box.empty())
            listener_(box);
    }

    std::array<Component, kComponentCount> components_;
    ChangeListener listener_;
};

} // namespace quibbler
