/*
 * Queues background picture jobs, then waits for them in turn and gives each result to the
 * component id at the same index.
 */
#include "skin/LatePictures.h"

namespace quibbler {

void LatePictures::add(std::vector<Id> ids, std::function<std::vector<PictureLoad>()> make)
{
    jobs_.push_back({std::move(ids), startInBackground(std::move(make))});
}

QStringList LatePictures::takeInto(Panel& panel)
{
    QStringList problems;
    // Emptying the member first makes pending() false and leaves a second call nothing to take.
    std::vector<Job> jobs = std::move(jobs_);
    jobs_.clear();
    for (Job& job : jobs) {
        const std::vector<PictureLoad> loaded = job.pictures.take();
        for (std::size_t i = 0; i < job.ids.size() && i < loaded.size(); ++i) {
            panel.setPicture(job.ids[i], loaded[i].picture);
            if (!loaded[i].problem.isEmpty())
                problems.append(loaded[i].problem);
        }
    }
    return problems;
}

} // namespace quibbler
