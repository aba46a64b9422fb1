/*
 * Runs an action in a forked copy of the test process and brings the rig's final state back to the
 * parent as text. In the child, the fake's end hook writes the report into a pipe and exits; the
 * parent reads to end of file, reaps the child and parses the lines. Writer and parser must agree
 * on each record's letter and field count, as a line that fits no pattern is skipped.
 */
#include "ending.h"

#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

namespace vardigo::test {

namespace {

// A write may take just part of the text, so the loop resumes after the bytes taken.
void WriteAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// One record a line, its fields split by tabs; no text the fakes record
// holds a tab or a line break.
std::string Report(const Rig& rig) {
  std::ostringstream out;
  for (const std::string& line : rig.journal.lines) out << "J\t" << line << '\n';
  for (const fake::Box& b : rig.boxes.shown) {
    out << "B\t" << static_cast<int>(b.style) << '\t' << b.owner << '\t' << b.title << '\t'
        << b.text << '\n';
  }
  for (const auto& [message, data] : rig.tray.calls) {
    out << "T\t" << static_cast<std::uint32_t>(message) << '\t' << data.hWnd << '\t' << data.uID
        << '\n';
  }
  // E goes last, so a report cut short does not pass for a finished one.
  out << "S\t" << rig.tray.iconPresent << '\t' << rig.timer.armed << '\t' << rig.timer.settleArmed
      << '\n'
      << "E\n";
  return out.str();
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  // getline yields nothing after a trailing tab; without this a box with empty text would give 4
  // fields, not 5, and be dropped.
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

Ended Parse(const std::string& report) {
  Ended e;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> f = Fields(line);
    if (f.empty()) continue;
    if (f[0] == "J" && f.size() == 2) {
      e.journal.push_back(f[1]);
    } else if (f[0] == "B" && f.size() == 5) {
      e.boxes.push_back({f[4], static_cast<platform::BoxStyle>(std::stoi(f[1])), f[3],
                         static_cast<platform::Handle>(std::stoull(f[2]))});
    } else if (f[0] == "T" && f.size() == 4) {
      e.trayCalls.push_back({static_cast<platform::TrayMessage>(std::stoul(f[1])),
                             static_cast<platform::Handle>(std::stoull(f[2])),
                             static_cast<std::uint32_t>(std::stoul(f[3]))});
    } else if (f[0] == "S" && f.size() == 4) {
      e.iconPresent = f[1] == "1";
      e.timerArmed = f[2] == "1";
      e.settleArmed = f[3] == "1";
    } else if (f[0] == "E") {
      e.ended = true;
    }
  }
  return e;
}

}  // namespace

Ended RunToTheEnd(Rig& rig, const std::function<void(Rig&)>& action) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    close(pipeFds[0]);
    rig.process.onEnd = [&] {
      WriteAll(pipeFds[1], Report(rig));
      // Skips destructors and exit handlers, and does not flush stdio buffers copied from the
      // parent.
      _exit(0);
    };
    action(rig);
    _exit(1);  // returned: no end came
  }
  // While the parent holds this write end open, its read loop would never see end of file.
  close(pipeFds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  // Waiting comes after reading: a child blocked on a full pipe would never exit.
  waitpid(child, &status, 0);
  Ended e = Parse(report);
  e.ended = e.ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return e;
}

}  // namespace vardigo::test
