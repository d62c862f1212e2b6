#pragma once
// Pictures still being decoded, on the shared thread pool, when the load that named
// them returns: the main window is not on the screen before Play, and on a first
// run the start dialog is made and shown meanwhile. The window takes them before it
// is first shown.

#include "panel/Components.h"
#include "panel/Panel.h"
#include "platform/BackgroundWork.h"
#include "skin/Pictures.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace quibbler {

class LatePictures {
public:
    LatePictures() = default;
    LatePictures(LatePictures&&) noexcept = default;
    LatePictures& operator=(LatePictures&&) noexcept = default;
    // Leaving waits for whatever is still decoding.
    ~LatePictures() = default;

    // Starts making the components' pictures, one for each id in order (while the
    // pool's threads are all busy, they are made when taken).
    void add(std::vector<Id> ids, std::function<std::vector<PictureLoad>()> make);
    bool pending() const { return !jobs_.empty(); }

    // Waits for every picture and puts it into the panel, in the order added; the
    // problems they met, in the same order.
    QStringList takeInto(Panel& panel);

private:
    struct Job {
        std::vector<Id> ids;
        BackgroundWork<std::vector<PictureLoad>> pictures;
    };
    std::vector<Job> jobs_;
};

} // namespace quibbler
