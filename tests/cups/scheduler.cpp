/*
 * Runs a private CUPS scheduler for tests and captures what it prints. Start makes a temporary
 * folder, writes the configuration there, points the process environment at the scheduler's socket
 * and waits until cupsd answers. AddQueue pairs a queue with a listener on a loopback port, whose
 * thread stores the bytes of each connection for WaitForJobs. JobAttributes takes another path and
 * reads the job files in the spool folder, so it must be called before Stop removes that folder.
 * Failures in starting the scheduler, adding a queue or running a tool leave their text in error_.
 */
#include "scheduler.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "support/file_bytes.h"
#include "support/kept_outputs.h"

extern char **environ;

namespace testcups {

namespace {

// kStartMs also limits the wait for each job's file in JobAttributes. Tool applies kToolMs to the
// start and to the finish separately, so one call may take twice that long.
constexpr int kStartMs = 20000;
constexpr int kToolMs = 30000;
constexpr int kStopMs = 10000;

// An existing file is replaced. The count is compared with the UTF-8 length because QString counts
// 16-bit units, which differ from bytes outside ASCII.
bool WriteText(const QString &path, const QString &text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// A connection that succeeds shows that the scheduler is listening, which the mere presence of the
// socket's file would not. It is closed again without anything being sent.
bool Connects(const QString &socketPath) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0)
    return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(socketPath);
  // The path must fit in sun_path with its closing zero, which comes from the cleared structure.
  // Start's folder gives a path of 33 bytes.
  std::copy_n(path.constData(), path.size(), address.sun_path);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

} // namespace

// A printer on a loopback port: takes one connection after another, keeps what each sends until
// the end of its data, and closes it then, as a network printer does.
struct Scheduler::Receiver {
  QString queue;
  int listener = -1;
  int port = 0;
  // Read by the serving thread without the mutex, hence atomic. The mutex guards jobs, which that
  // thread fills and WaitForJobs reads.
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<QByteArray> jobs;
  std::thread thread;

  // The port is left at 0 for bind, so the system picks a free one, and getsockname then tells
  // which. The thread starts last, when the listener and port are settled. After a failure the
  // destructor closes whatever was opened.
  bool Open() {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0)
      return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
      return false;
    port = ntohs(address.sin_port);
    thread = std::thread([this] { Serve(); });
    return true;
  }

  // Waits for data a tenth of a second at a time, so that a stop is seen soon.
  bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    // A hangup or an error also makes poll return a positive number. The read that follows then
    // returns 0 or -1 and ends the connection, so the loop does not wait on it for ever.
    return ::poll(&p, 1, 100) > 0;
  }

  // One connection is served at a time, and others wait in the listen queue. Each accepted
  // connection becomes one entry in jobs, even if it sent nothing or was cut short by an error or
  // a stop.
  void Serve() {
    while (!stop) {
      if (!Readable(listener))
        continue;
      const int connection = ::accept(listener, nullptr, nullptr);
      if (connection < 0)
        continue;
      QByteArray bytes;
      char buffer[65536];
      while (!stop) {
        if (!Readable(connection))
          continue;
        const ssize_t n = ::read(connection, buffer, sizeof buffer);
        if (n <= 0)
          break;
        bytes.append(buffer, n);
      }
      ::close(connection);
      {
        // The lock covers only the append and is released before the notification, so a woken
        // waiter can take the mutex at once.
        std::lock_guard<std::mutex> lock(mutex);
        jobs.push_back(bytes);
      }
      arrived.notify_all();
    }
  }

  // The thread is joined before the listener is closed, since Serve still polls that descriptor,
  // and before the members it uses are destroyed. The join may take up to a poll interval.
  ~Receiver() {
    stop = true;
    if (thread.joinable())
      thread.join();
    if (listener >= 0)
      ::close(listener);
  }
};

// The scheduler is started by the first call and shared by all later ones. Its destructor stops it
// at normal program exit.
Scheduler &Scheduler::Get() {
  static Scheduler scheduler;
  return scheduler;
}

// A failed start may leave a child process or a folder, which Stop clears away. Stop does not
// touch error_, so the reason can still be read afterwards.
Scheduler::Scheduler() {
  if (!Start())
    Stop();
}

Scheduler::~Scheduler() { Stop(); }

QString Scheduler::ErrorLog() const {
  return QString::fromUtf8(testsupport::ReadBytes(folder_ + QStringLiteral("/log/error_log")));
}

// waitpid with WNOHANG returns the pid only once the child has ended, and this call also reaps it.
// pid_ is then set to 0 so that Stop cannot signal a number the system may have given to another
// process. The status shown is the raw wait status: exit code 1 reads as 256.
bool Scheduler::Running() {
  int status = 0;
  if (pid_ > 0 && ::waitpid(static_cast<pid_t>(pid_), &status, WNOHANG) == pid_) {
    pid_ = 0;
    error_ = QStringLiteral("cupsd stopped (status %1): %2").arg(status).arg(ErrorLog());
  }
  return pid_ > 0;
}

bool Scheduler::Start() {
  // The backends run as the user lp, who must be able to enter the folder and read the spool.
  // A socket's path has room for 107 bytes, so the folder is a short one under /tmp.
  char pattern[] = "/tmp/kirevo-cups-XXXXXX";
  // mkdtemp makes the folder with mode 0700, which would keep the user lp out, so it is opened to
  // 0755.
  if (!::mkdtemp(pattern) || ::chmod(pattern, 0755) != 0) {
    error_ = QStringLiteral("cannot make the scheduler's folder in /tmp");
    return false;
  }
  folder_ = QString::fromLocal8Bit(pattern);
  socket_ = folder_ + QStringLiteral("/cups.sock");
  const QString etc = folder_ + QStringLiteral("/etc");
  // These are the folders named in the two configuration files below, so a path changed in one
  // place must be changed in the other.
  for (const char *sub : {"/etc", "/spool", "/spool/tmp", "/cache", "/state", "/log"})
    if (!QDir().mkpath(folder_ + QLatin1String(sub))) {
      error_ = QStringLiteral("cannot make %1%2").arg(folder_, QLatin1String(sub));
      return false;
    }
  const QString conf = etc + QStringLiteral("/cupsd.conf");
  const QString files = etc + QStringLiteral("/cups-files.conf");
  // Nothing is shared or looked for on the network; anyone on the socket may administer it.
  const QString confText = QStringLiteral("LogLevel warn\n"
                                          "Listen %1\n"
                                          "Browsing No\n"
                                          "BrowseLocalProtocols none\n"
                                          "DefaultShared No\n"
                                          "WebInterface No\n"
                                          "DefaultAuthType None\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n"
                                          "</Location>\n"
                                          "<Policy default>\n"
                                          "  JobPrivateAccess all\n  JobPrivateValues none\n"
                                          "  SubscriptionPrivateAccess all\n"
                                          "  SubscriptionPrivateValues none\n"
                                          "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                          "</Policy>\n")
                               .arg(socket_);
  // A single arg call fills every %1, so all paths lie inside the temporary folder and go when it
  // is removed.
  const QString filesText = QStringLiteral("SystemGroup root\nUser lp\nGroup lp\n"
                                           "ServerRoot %1/etc\nRequestRoot %1/spool\n"
                                           "TempDir %1/spool/tmp\nCacheDir %1/cache\n"
                                           "StateDir %1/state\nErrorLog %1/log/error_log\n"
                                           "AccessLog %1/log/access_log\n"
                                           "PageLog %1/log/page_log\n")
                                .arg(folder_);
  if (!WriteText(conf, confText) || !WriteText(files, filesText)) {
    error_ = QStringLiteral("cannot write the scheduler's configuration");
    return false;
  }
  // The program and the tools talk to this scheduler only, and no user's or system's default
  // destination reaches them.
  ::setenv("CUPS_SERVER", QFile::encodeName(socket_).constData(), 1);
  ::setenv("CUPS_SERVERROOT", QFile::encodeName(etc).constData(), 1);
  ::unsetenv("LPDEST");
  ::unsetenv("PRINTER");
  // A .cups folder can hold an lpoptions file with a default destination of its own, which
  // clearing the variables above does not switch off. The start is refused rather than letting it
  // steer the tests.
  if (QFileInfo::exists(QDir::homePath() + QStringLiteral("/.cups"))) {
    error_ = QStringLiteral("the home folder %1 holds a .cups folder").arg(QDir::homePath());
    return false;
  }

  const QByteArray program = "/usr/sbin/cupsd";
  const QByteArray confArg = QFile::encodeName(conf), filesArg = QFile::encodeName(files);
  // The -f option keeps cupsd in the foreground, so it stays the direct child that waitpid and
  // kill act on. The -c and -s options name the two files written above. The array only points
  // into the byte arrays, which must live until the spawn returns.
  char *argv[] = {const_cast<char *>(program.constData()),
                  const_cast<char *>("-f"),
                  const_cast<char *>("-c"),
                  const_cast<char *>(confArg.constData()),
                  const_cast<char *>("-s"),
                  const_cast<char *>(filesArg.constData()),
                  nullptr};
  pid_t pid = 0;
  // posix_spawn returns an error number rather than -1. A program that cannot be executed may
  // instead show up as a child that ends at once, which the loop below catches.
  if (::posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0) {
    error_ = QStringLiteral("cannot run %1 (is the package cups installed?)")
                 .arg(QString::fromLatin1(program));
    return false;
  }
  // Stored before the wait, so that Stop can end the process if the scheduler never opens its
  // socket.
  pid_ = pid;
  QElapsedTimer waited;
  waited.start();
  while (!Connects(socket_)) {
    int status = 0;
    // Looked at on each round, so a cupsd that rejects its configuration is reported at once with
    // its log rather than after the full time limit.
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      pid_ = 0;
      error_ = QStringLiteral("cupsd ended at start (status %1): %2").arg(status).arg(ErrorLog());
      return false;
    }
    if (waited.elapsed() > kStartMs) {
      error_ = QStringLiteral("cupsd did not open %1 within %2 ms: %3")
                   .arg(socket_)
                   .arg(kStartMs)
                   .arg(ErrorLog());
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Runs after a failed start and again from the destructor, so each step copes with having nothing
// left to do. The order matters: the scheduler ends first, then its receivers, and the folder it
// writes to goes last.
void Scheduler::Stop() {
  if (pid_ > 0) {
    const pid_t pid = static_cast<pid_t>(pid_);
    ::kill(pid, SIGTERM);
    QElapsedTimer waited;
    waited.start();
    int status = 0;
    // Polling allows a time limit on the polite SIGTERM. After kStopMs the process is killed, and
    // the blocking waitpid then reaps it so that no zombie is left.
    while (::waitpid(pid, &status, WNOHANG) != pid) {
      if (waited.elapsed() > kStopMs) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = 0;
  }
  receivers_.clear();
  if (!folder_.isEmpty())
    QDir(folder_).removeRecursively();
}

// Succeeds only if the program starts, ends in time, does not crash and returns 0. Output and
// error output are merged, so the tool's own message ends up in error_.
bool Scheduler::Tool(const QString &program, const QStringList &args) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, args);
  const bool finished = process.waitForStarted(kToolMs) && process.waitForFinished(kToolMs);
  if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
    return true;
  if (!finished)
    process.kill();
  error_ = QStringLiteral("%1 %2 failed: %3")
               .arg(program, args.join(QLatin1Char(' ')),
                    QString::fromLocal8Bit(process.readAll()) + process.errorString());
  return false;
}

bool Scheduler::AddQueue(const QString &name, bool accepting, bool isDefault,
                         const QByteArray &ppd) {
  if (!Running())
    return false;
  // The receiver must be open before the queue is made, because the queue's device address
  // contains the port the system chose.
  auto receiver = std::make_unique<Receiver>();
  receiver->queue = name;
  if (!receiver->Open()) {
    error_ = QStringLiteral("cannot open a receiver on a loopback port");
    return false;
  }
  const QString device = QStringLiteral("socket://127.0.0.1:%1").arg(receiver->port);
  receivers_.push_back(std::move(receiver));
  // A raw queue passes the job's data on unfiltered. With a PPD, the queue uses that driver file
  // instead.
  QStringList driver = {QStringLiteral("-m"), QStringLiteral("raw")};
  if (!ppd.isEmpty()) {
    const QString file = folder_ + QStringLiteral("/%1.ppd").arg(name);
    // The PPD passes through QString on its way to the file, so it must be valid UTF-8 to arrive
    // byte for byte.
    if (!WriteText(file, QString::fromUtf8(ppd))) {
      error_ = QStringLiteral("cannot write %1").arg(file);
      return false;
    }
    driver = {QStringLiteral("-P"), file};
  }
  // After -p, the -E option enables the queue and makes it accept jobs, so cupsreject has to come
  // later to close it again. The chain stops at the first tool that fails, leaving that tool's
  // message in error_.
  return Tool(QStringLiteral("/usr/sbin/lpadmin"),
              QStringList{QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                          device} +
                  driver) &&
         (accepting || Tool(QStringLiteral("/usr/sbin/cupsreject"), {name})) &&
         (!isDefault || Tool(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-d"), name}));
}

// The count covers all jobs since the queue was added, because none are ever removed: after one
// job, waiting for a second means asking for 2. When the time runs out, the jobs received so far
// are returned, so the caller must check the size. An unknown queue gives an empty list at once.
std::vector<QByteArray> Scheduler::WaitForJobs(const QString &queue, size_t count, int ms) {
  for (const auto &receiver : receivers_) {
    if (receiver->queue != queue)
      continue;
    std::unique_lock<std::mutex> lock(receiver->mutex);
    // The condition is tested under the lock before any waiting, so jobs that arrived before the
    // call count and no notification is missed.
    receiver->arrived.wait_for(lock, std::chrono::milliseconds(ms),
                               [&] { return receiver->jobs.size() >= count; });
    for (size_t j = 0; j < receiver->jobs.size(); ++j)
      testsupport::KeepBytes(receiver->jobs[j], QStringLiteral("%1-job-%2").arg(queue).arg(j + 1));
    return receiver->jobs;
  }
  return {};
}

namespace {

// The attributes of an IPP message as the scheduler writes a job's file: a header of 8 bytes,
// then groups of attributes, each a value tag, a 2-byte name length and name (empty for another
// value of the attribute before), a 2-byte value length and value; tag 3 ends the message.
std::map<QByteArray, QByteArray> IppAttributes(const QByteArray &bytes) {
  std::map<QByteArray, QByteArray> attributes;
  // Does no range check of its own: each caller first makes sure that both bytes lie within the
  // message.
  const auto u16 = [&](qsizetype at) {
    return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
  };
  qsizetype at = 8;
  QByteArray last;
  while (at < bytes.size()) {
    const unsigned char tag = static_cast<unsigned char>(bytes[at++]);
    if (tag == 0x03)
      break;
    if (tag < 0x10)
      continue; // a group begins
    if (at + 2 > bytes.size())
      break;
    const int nameLength = u16(at);
    at += 2;
    // The extra 2 covers the value length that follows the name. If a message is cut short,
    // reading stops here or at the other checks, and the attributes found so far are returned.
    if (at + nameLength + 2 > bytes.size())
      break;
    const QByteArray name = bytes.mid(at, nameLength);
    at += nameLength;
    const int valueLength = u16(at);
    at += 2;
    if (at + valueLength > bytes.size())
      break;
    QByteArray value = bytes.mid(at, valueLength);
    // The position moves on before the number is decoded, so the code below counts back from it:
    // bytes 00 00 01 2C give 0 at at - 4 and 300 at at - 2, stored as the text 300.
    at += valueLength;
    // Integers and enumerations are 4 bytes, big-endian.
    if ((tag == 0x21 || tag == 0x23) && valueLength == 4)
      value = QByteArray::number((u16(at - 4) << 16) | u16(at - 2));
    // Further values are joined to the first with commas, so two values a and b read as a,b. A
    // name that turns up again, as in a later group, replaces the earlier value.
    if (!name.isEmpty()) {
      last = name;
      attributes[last] = value;
    } else if (!last.isEmpty()) {
      attributes[last] += ',' + value;
    }
  }
  return attributes;
}

} // namespace

std::vector<std::map<QByteArray, QByteArray>> Scheduler::JobAttributes(const QString &queue) {
  // The queue's jobs as lpstat lists them ("QUEUE-7 user size date"); the scheduler writes each
  // one's file soon after it changes, which is waited for.
  QProcess lpstat;
  // The option -W all includes completed jobs, which lpstat otherwise leaves out.
  lpstat.start(QStringLiteral("/usr/bin/lpstat"),
               {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue});
  lpstat.waitForFinished(kToolMs);
  std::vector<int> ids;
  // The name is escaped and the digits must be followed by a space, so for a queue q the line
  // q-2-7 of a queue q-2 does not match.
  const QRegularExpression job(QStringLiteral("^%1-(\\d+) ").arg(QRegularExpression::escape(queue)),
                               QRegularExpression::MultilineOption);
  for (auto it = job.globalMatch(QString::fromUtf8(lpstat.readAllStandardOutput())); it.hasNext();)
    ids.push_back(it.next().captured(1).toInt());
  // Job numbers rise as jobs are submitted, so sorting puts the results in the order of printing,
  // whatever order lpstat used.
  std::sort(ids.begin(), ids.end());
  std::vector<std::map<QByteArray, QByteArray>> jobs;
  for (const int id : ids) {
    // The number is padded to five digits: job 7 is read from c00007.
    const QString file = folder_ + QStringLiteral("/spool/c%1").arg(id, 5, 10, QLatin1Char('0'));
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(file) && waited.elapsed() < kStartMs)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    jobs.push_back(IppAttributes(testsupport::ReadBytes(file)));
  }
  return jobs;
}

std::vector<QString> Scheduler::JobNames(const QString &queue) {
  std::vector<QString> names;
  // A job without a job-name yields an empty string instead of being skipped, so the positions
  // still match those of JobAttributes.
  for (auto &attributes : JobAttributes(queue))
    names.push_back(QString::fromUtf8(attributes["job-name"]));
  return names;
}

} // namespace testcups
