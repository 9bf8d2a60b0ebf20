// Worker processes that run level candidates side by side. The engine keeps its state in
// globals (scene manager, asset database, time, input, profile), so threads could not share
// one process safely: each worker is a forked process that runs one candidate at a time,
// in-process, and sends its result back over a pipe. Results come back in the order of the
// requests, whichever worker ran them, so a search over them is the same with any number of
// workers. With one job the candidates run in this process and nothing is forked.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "solver/level_run.hpp"

namespace hm::solver {

class WorkerPool {
public:
    WorkerPool(int jobs, std::string assets);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    std::vector<RunResult> RunAll(const std::vector<RunRequest>& requests);
    int jobs() const { return jobs_; }
    long runs() const { return runs_; }
    long framesRun() const { return frames_; }

private:
    struct Worker {
        pid_t pid = -1;
        int toWorker = -1;
        int fromWorker = -1;
        long busyWith = -1;  // the request it runs, or -1
    };
    std::vector<RunResult> Dispatch(const std::vector<RunRequest>& requests);
    bool Spawn(Worker& worker);
    void Stop(Worker& worker);

    int jobs_;
    std::string assets_;
    std::vector<Worker> workers_;
    long runs_ = 0;
    long frames_ = 0;
};

// The worker's side, also used in-process: one request in, one result out.
std::string RunSerialisedRequest(const std::string& request);

}  // namespace hm::solver
