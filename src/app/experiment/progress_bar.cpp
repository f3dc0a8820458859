#include "app/experiment/progress_bar.h"

#include <cmath>
#include <cstdio>
#include <string>

TProgressBar::TProgressBar(std::ostream& out, int total, int alreadyDone)
    : Out(out), Total(total), AlreadyDone(alreadyDone), Start(std::chrono::steady_clock::now()) {}

void TProgressBar::Show(int done) {
  const int finished = AlreadyDone + done;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  const double rate = seconds > 0 ? done / seconds : 0.0;
  constexpr int Width = 30;
  const int filled = Total > 0 ? finished * Width / Total : Width;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(Width, '.');
  char left[32] = "--:--";
  if (rate > 0) {
    const long remaining = std::lround((Total - finished) / rate);
    std::snprintf(left, sizeof(left), "%ld:%02ld", remaining / 60, remaining % 60);
  }
  char line[160];
  std::snprintf(line, sizeof(line), "\r%d/%d runs [%s] %.1f runs/s, %s left ", finished, Total,
                bar.c_str(), rate, left);
  Out << line << std::flush;
  Shown = true;
}

void TProgressBar::Finish() {
  if (Shown) Out << '\n' << std::flush;
}
