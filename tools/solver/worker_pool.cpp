/*
 * Plays candidate runs in parallel by handing them to forked worker processes. Requests and
 * results travel as length-prefixed JSON over two pipes per worker, and a worker holds one request
 * at a time. Each result is stored at its request's index, so the order in which workers finish
 * doesn't matter. A worker that dies costs only the candidate it held, and its place is filled
 * again by a later fork. With a single job everything runs in the calling process.
 */
#include "solver/worker_pool.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace hm::solver {
namespace {

// Messages are a length (8 bytes) and that many bytes of JSON text.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // A pipe may take only part of the data, so the loop goes on from where the last write
        // ended; a signal just means trying again.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ReadAll(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR) continue;
        // Zero is end of file: the other side has closed its end or died, even if part of the
        // message had arrived.
        if (got <= 0) return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool SendMessage(int fd, const std::string& text) {
    // The length goes out in the machine's own byte order, which both ends share because a worker
    // is a fork of the solver.
    const std::uint64_t size = text.size();
    return WriteAll(fd, reinterpret_cast<const char*>(&size), sizeof size) && WriteAll(fd, text.data(), text.size());
}

bool ReceiveMessage(int fd, std::string& text) {
    std::uint64_t size = 0;
    if (!ReadAll(fd, reinterpret_cast<char*>(&size), sizeof size)) return false;
    // A length above 2 GiB is refused before the resize, so a garbled header can't ask for a huge
    // allocation.
    if (size > (std::uint64_t{1} << 31)) return false;
    text.resize(size);
    return ReadAll(fd, text.data(), text.size());
}

[[noreturn]] void WorkerLoop(int in, int out) {
    std::string request;
    // Ends when the parent closes its end of the request pipe, or when an answer can't be sent.
    while (ReceiveMessage(in, request)) {
        if (!SendMessage(out, RunSerialisedRequest(request))) break;
    }
    // No exit handlers: they belong to the parent (its buffered output would be written twice).
    ::_exit(0);
}

RunResult DiedResult() {
    RunResult result;
    result.error = "the worker running this candidate died";
    return result;
}

}  // namespace

std::string RunSerialisedRequest(const std::string& request) {
    // Parsing without exceptions yields a discarded value for bad text, which is no object. The
    // refusal is still sent as an answer, so the parent isn't left waiting.
    const Json json = Json::parse(request, nullptr, false);
    if (!json.is_object()) {
        RunResult refused;
        refused.error = "unreadable request";
        return refused.ToJson().dump();
    }
    return RunLevel(RunRequest::FromJson(json)).ToJson().dump();
}

WorkerPool::WorkerPool(int jobs, std::string assets) : jobs_(jobs < 1 ? 1 : jobs), assets_(std::move(assets)) {
    // Runs before the forks, so each worker starts from the prepared process.
    PrepareProcess(assets_);
    // A worker that dies mid-write must not kill the solver with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    // Leaves `workers_` empty, which Dispatch takes as the sign to run everything itself.
    if (jobs_ == 1) return;
    workers_.resize(static_cast<std::size_t>(jobs_));
    for (Worker& worker : workers_) Spawn(worker);
}

WorkerPool::~WorkerPool() {
    for (Worker& worker : workers_) Stop(worker);
}

// The parent closes the child's two pipe ends after the fork; if it kept the write end of `up`, a
// dead worker would give no end of file. On failure the pipes are closed and `worker` is left as
// it was, so Dispatch can try again.
bool WorkerPool::Spawn(Worker& worker) {
    int down[2];
    int up[2];
    if (::pipe(down) != 0) return false;
    if (::pipe(up) != 0) {
        ::close(down[0]);
        ::close(down[1]);
        return false;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(down[1]);
        ::close(up[0]);
        // The other workers' pipes were inherited: close them, so each worker sees its own EOF.
        for (const Worker& other : workers_) {
            if (other.toWorker >= 0) ::close(other.toWorker);
            if (other.fromWorker >= 0) ::close(other.fromWorker);
        }
        // WorkerLoop doesn't return, so the child can't run on into the parent's code below.
        WorkerLoop(down[0], up[1]);
    }
    ::close(down[0]);
    ::close(up[1]);
    if (pid < 0) {
        ::close(down[1]);
        ::close(up[0]);
        return false;
    }
    worker.pid = pid;
    worker.toWorker = down[1];
    worker.fromWorker = up[0];
    worker.busyWith = -1;
    return true;
}

// The pipes are closed before the wait: an idle worker leaves its loop only on end of file, so
// waiting first would hang. waitpid also clears the dead process away.
void WorkerPool::Stop(Worker& worker) {
    if (worker.toWorker >= 0) ::close(worker.toWorker);
    if (worker.fromWorker >= 0) ::close(worker.fromWorker);
    if (worker.pid > 0) ::waitpid(worker.pid, nullptr, 0);
    worker = Worker{};
}

std::vector<RunResult> WorkerPool::RunAll(const std::vector<RunRequest>& requests) {
    std::vector<RunResult> results = Dispatch(requests);
    // Counts every request, including those whose worker died.
    runs_ += static_cast<long>(requests.size());
    for (const RunResult& r : results) frames_ += r.endFrame;
    return results;
}

std::vector<RunResult> WorkerPool::Dispatch(const std::vector<RunRequest>& requests) {
    std::vector<RunResult> results(requests.size());
    if (workers_.empty()) {
        for (std::size_t i = 0; i < requests.size(); ++i) results[i] = RunLevel(requests[i]);
        return results;
    }
    std::size_t next = 0;
    std::size_t done = 0;
    while (done < requests.size()) {
        for (Worker& worker : workers_) {
            // Skips a worker that still owes an answer, and stops handing out once the requests
            // run out.
            if (worker.busyWith >= 0 || next >= requests.size()) continue;
            if (worker.pid <= 0 && !Spawn(worker)) continue;
            if (!SendMessage(worker.toWorker, requests[next].ToJson().dump())) {
                // The request counts as answered with an error and isn't sent to another worker.
                results[next++] = DiedResult();
                ++done;
                Stop(worker);
                continue;
            }
            worker.busyWith = static_cast<long>(next++);
        }
        std::vector<pollfd> waiting;
        std::vector<Worker*> owners;
        for (Worker& worker : workers_) {
            if (worker.busyWith < 0) continue;
            waiting.push_back({worker.fromWorker, POLLIN, 0});
            owners.push_back(&worker);
        }
        // Nothing is in flight at this point, so each request before `next` already has its
        // result.
        if (waiting.empty()) {
            // No worker could be started: run what is left here.
            for (; next < requests.size(); ++next, ++done) results[next] = RunLevel(requests[next]);
            break;
        }
        // After an interrupting signal `revents` is still 0 for each entry, so the loop below does
        // nothing and the poll is made again.
        if (::poll(waiting.data(), waiting.size(), -1) < 0 && errno != EINTR) break;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            // A dead worker shows up as a hang-up; the read below then meets end of file and takes
            // the failure branch.
            if (!(waiting[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& worker = *owners[i];
            std::string text;
            const std::size_t index = static_cast<std::size_t>(worker.busyWith);
            if (ReceiveMessage(worker.fromWorker, text)) {
                const Json json = Json::parse(text, nullptr, false);
                // An answer that isn't a JSON object fails this candidate only, and the worker
                // stays in use.
                results[index] = json.is_object() ? RunResult::FromJson(json) : DiedResult();
                worker.busyWith = -1;
            } else {
                results[index] = DiedResult();
                // Empties the slot, so the next round of the outer loop can spawn a new worker
                // there if requests remain.
                Stop(worker);
            }
            ++done;
        }
    }
    return results;
}

}  // namespace hm::solver
