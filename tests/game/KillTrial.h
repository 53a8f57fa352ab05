#pragma once
// Crash trials: a child process runs one of the game's save paths until it is killed with SIGKILL at a
// random moment, telling the parent through a pipe what each save that returned had committed.
//
//   const std::string reports = KillTrial::Run([&](int report) { ...; KillTrial::Say(report, "x 3"); },
//                                              maxDelay, random);
//
// Trials() is ZARBO_KILL_TRIALS when set, else the default given (100).

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace game::test {

class KillTrial {
public:
    static int Trials(int byDefault = 100) {
        const char* wanted = std::getenv("ZARBO_KILL_TRIALS");
        return wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : byDefault;
    }

    // One line to the parent; the child exits when the parent has gone.
    static void Say(int report, const std::string& text) {
        const std::string line = text + "\n";
        if (write(report, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(1);
    }

    // Forks `child`, which says "ready" once when the random moment may begin and then saves until it is
    // killed, a delay of up to `maxDelayUs` after that; the lines said after "ready". A child that
    // returns waits for its kill.
    static std::string Run(const std::function<void(int report)>& child, useconds_t maxDelayUs,
                           std::mt19937& random) {
        int ends[2];
        if (pipe(ends) != 0) {
            ADD_FAILURE() << "no pipe";
            return {};
        }
        const pid_t pid = fork();
        if (pid < 0) {
            ADD_FAILURE() << "no fork";
            close(ends[0]);
            close(ends[1]);
            return {};
        }
        if (pid == 0) {
            close(ends[0]);
            child(ends[1]);
            for (;;) pause();
        }
        close(ends[1]);
        std::string said;
        char c = 0;
        while (said != "ready\n" && read(ends[0], &c, 1) == 1) said += c;
        EXPECT_EQ(said, "ready\n") << "the child did not start";
        usleep(std::uniform_int_distribution<useconds_t>(0, maxDelayUs)(random));
        kill(pid, SIGKILL);
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended before the kill";
        said.clear();
        char buffer[4096];
        for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, static_cast<size_t>(n));
        close(ends[0]);
        return said;
    }
};

} // namespace game::test
