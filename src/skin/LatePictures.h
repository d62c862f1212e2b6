#pragma once
// Pictures still being decoded, each on a thread of its own, when the load that
// named them returns: the ones not on the screen before the main window is (the
// fullscreen backdrop, by far the largest file; the game menu's picture). The
// window takes them before it is first shown.

#include "panel/Components.h"
#include "panel/Panel.h"
#include "skin/Pictures.h"

#include <QStringList>

#include <functional>
#include <future>
#include <vector>

namespace quibbler {

class LatePictures {
public:
    LatePictures() = default;
    LatePictures(LatePictures&&) noexcept = default;
    LatePictures& operator=(LatePictures&&) noexcept = default;
    // Leaving waits for whatever is still decoding.
    ~LatePictures() = default;

    // Starts making the component's picture (where no thread can be had, it is made
    // when taken).
    void add(Id id, std::function<PictureLoad()> make);
    bool pending() const { return !jobs_.empty(); }

    // Waits for every picture and puts it into the panel, in the order added; the
    // problems they met, in the same order.
    QStringList takeInto(Panel& panel);

private:
    struct Job {
        Id id;
        std::future<PictureLoad> picture;
    };
    std::vector<Job> jobs_;
};

} // namespace quibbler
