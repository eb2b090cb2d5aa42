#pragma once

#include <QString>
#include <QStringList>

class QProcess;

// A test binary started again as a child process runs one registered job in
// place of the tests: several programs on one file, or a program under a limit
// that only a child may set (setrlimit). The job's name and argument travel in
// the environment, so no test of the child's run shows as skipped.
using ChildJob = int (*)(const QString& argument);

// Registers a job under its name; call it from a namespace-scope initialiser:
//   const bool registered = RegisterChildJob("append-lines", &AppendLines);
bool RegisterChildJob(const char* name, ChildJob job);

// Starts this binary as the child that runs the named job with the argument.
void StartChildJob(QProcess& process, const char* name, const QString& argument);

// In main(): the job's exit code when this process is such a child, else -1.
int RunChildJobIfAsked();
