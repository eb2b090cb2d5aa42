/*
 * Passes a job from a test to a second run of the same binary through two environment variables.
 * Both runs fill the same registry while their static objects are initialised, so the child finds
 * by name the function its parent meant.
 */
#include "support/ChildJobs.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr char kJobVariable[] = "TOLVANE_TEST_CHILD_JOB";
constexpr char kArgumentVariable[] = "TOLVANE_TEST_CHILD_ARGUMENT";

std::map<std::string, ChildJob>& Jobs()
{
    // Built on first use, so initialisers in other source files can register in whatever order
    // they run.
    static std::map<std::string, ChildJob> jobs;
    return jobs;
}

} // namespace

bool RegisterChildJob(const char* name, ChildJob job)
{
    // A name already taken keeps its first job, and the result is false.
    return Jobs().emplace(name, job).second;
}

void StartChildJob(QProcess& process, const char* name, const QString& argument)
{
    // The child inherits the parent's whole environment, with only the job and its argument added.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kJobVariable), QLatin1String(name));
    environment.insert(QLatin1String(kArgumentVariable), argument);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QCoreApplication::applicationFilePath(), {});
}

int RunChildJobIfAsked()
{
    const char* name = std::getenv(kJobVariable);
    if (!name)
        return -1;
    const auto job = Jobs().find(name);
    if (job == Jobs().end()) {
        std::fprintf(stderr, "no child job named %s\n", name);
        return 2;
    }
    const char* argument = std::getenv(kArgumentVariable);
    return job->second(QString::fromUtf8(argument ? argument : ""));
}
