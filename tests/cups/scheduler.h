// A CUPS scheduler of the tests' own: cupsd with its configuration, spool, state and logs in a
// temporary folder, listening only on a socket there, so that no queue of the machine is seen or
// touched. Its queues print to receivers on loopback ports that keep each job's bytes.
//
// The program and the tests reach it through CUPS_SERVER, which the scheduler sets when it starts;
// it has to start before anything asks for printers, as the print service's library keeps the
// server it first talked to.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace testcups {

class Scheduler {
public:
  // The one scheduler of the test program, started at the first call.
  static Scheduler &Get();
  ~Scheduler();
  Scheduler(const Scheduler &) = delete;
  Scheduler &operator=(const Scheduler &) = delete;

  // Whether it runs; else why it could not start (or stopped).
  bool Running();
  QString Error() const { return error_; }
  QString Socket() const { return socket_; }

  // Makes a queue printing to a receiver of its own, accepting jobs or refusing them, and the
  // server's default when `isDefault`; with the driver of the PPD text `ppd` when given, else
  // without a driver. False (and Error) when the administration tools failed.
  bool AddQueue(const QString &name, bool accepting, bool isDefault = false,
                const QByteArray &ppd = QByteArray());
  // Waits at most `ms` milliseconds for `count` jobs to have reached the queue's receiver, and
  // returns the bytes of those that did.
  std::vector<QByteArray> WaitForJobs(const QString &queue, size_t count, int ms);
  // The names of the queue's jobs, completed ones included, as the scheduler keeps them.
  std::vector<QString> JobNames(const QString &queue);
  // The attributes of the queue's jobs in order (name to value, several values joined by
  // commas), as the scheduler keeps them in its job files; read without the print service's
  // library (the jobs are listed by lpstat), which the program loads only when it prints.
  std::vector<std::map<QByteArray, QByteArray>> JobAttributes(const QString &queue);

  // Runs one of the print service's tools; false (and its output in Error) when it fails.
  bool Tool(const QString &program, const QStringList &args);

private:
  Scheduler();
  bool Start();
  void Stop();
  // What the scheduler logged as errors, for a failure's report.
  QString ErrorLog() const;
  struct Receiver;
  QString folder_, socket_, error_;
  qint64 pid_ = 0;
  std::vector<std::unique_ptr<Receiver>> receivers_;
};

} // namespace testcups
