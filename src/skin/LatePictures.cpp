#include "skin/LatePictures.h"

#include <system_error>

namespace quibbler {

void LatePictures::add(Id id, std::function<PictureLoad()> make)
{
    std::future<PictureLoad> picture;
    try {
        picture = std::async(std::launch::async, make);
    } catch (const std::system_error&) {
        picture = std::async(std::launch::deferred, std::move(make));
    }
    jobs_.push_back({id, std::move(picture)});
}

QStringList LatePictures::takeInto(Panel& panel)
{
    QStringList problems;
    std::vector<Job> jobs = std::move(jobs_);
    jobs_.clear();
    for (Job& job : jobs) {
        const PictureLoad loaded = job.picture.get();
        panel.setPicture(job.id, loaded.picture);
        if (!loaded.problem.isEmpty())
            problems.append(loaded.problem);
    }
    return problems;
}

} // namespace quibbler
