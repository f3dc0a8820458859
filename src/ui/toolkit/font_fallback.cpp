#include "ui/toolkit/font_fallback.h"

#include <QFontDatabase>
#include <QStringList>
#include <map>
#include <mutex>

namespace {

// Candidates for each family kind, best first; the first installed one is used. The faces the
// windows were laid out for come first, then faces with the same metrics (Liberation, made
// for exactly that; the URW faces), and DejaVu, wider and taller, only when nothing else is.
QStringList CandidatesFor(const QString& face) {
  const QString lower = face.toLower();
  if (lower.contains(QLatin1String("small")) || lower.contains(QLatin1String("narrow"))) {
    return {QStringLiteral("Arial Narrow"),         QStringLiteral("Liberation Sans Narrow"),
            QStringLiteral("Nimbus Sans Narrow"),   QStringLiteral("Arial"),
            QStringLiteral("Liberation Sans"),      QStringLiteral("Nimbus Sans"),
            QStringLiteral("DejaVu Sans Condensed")};
  }
  if (lower.contains(QLatin1String("courier")) || lower.contains(QLatin1String("career")) ||
      lower.contains(QLatin1String("mono")) || lower.contains(QLatin1String("fixed"))) {
    return {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
            QStringLiteral("Nimbus Mono PS"), QStringLiteral("DejaVu Sans Mono"),
            QStringLiteral("Noto Mono")};
  }
  if (lower.contains(QLatin1String("times")) || lower.contains(QLatin1String("roman")) ||
      (lower.contains(QLatin1String("serif")) && !lower.contains(QLatin1String("sans")))) {
    return {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
            QStringLiteral("Nimbus Roman"), QStringLiteral("DejaVu Serif")};
  }
  return {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
          QStringLiteral("DejaVu Sans")};
}

// The installed family names without their foundry ("Nimbus Sans [urw]" is "Nimbus Sans").
QStringList InstalledFamilies() {
  QStringList names;
  for (QString family : QFontDatabase::families()) {
    const auto bracket = family.indexOf(QLatin1String(" ["));
    if (bracket > 0) family.truncate(bracket);
    if (!names.contains(family, Qt::CaseInsensitive)) names << family;
  }
  return names;
}

QString ChooseFace(const QString& face) {
  const QStringList installed = InstalledFamilies();
  if (installed.contains(face, Qt::CaseInsensitive)) return face;
  for (const QString& candidate : CandidatesFor(face)) {
    if (installed.contains(candidate, Qt::CaseInsensitive)) return candidate;
  }
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

}  // namespace

int PointsToPixels(int points) {
  return (points * 96 + 36) / 72;
}

QString InstalledFaceFor(const std::string& face) {
  // The font database does not change while the program runs, so each name is looked up once.
  static std::mutex guard;
  static std::map<std::string, QString> chosen;
  const std::lock_guard lock(guard);
  auto found = chosen.find(face);
  if (found == chosen.end()) {
    found = chosen.emplace(face, ChooseFace(QString::fromStdString(face))).first;
  }
  return found->second;
}

QFont ToQFont(const TFontSpec& font) {
  QFont result(InstalledFaceFor(font.Name));
  result.setPixelSize(PointsToPixels(font.Size < 1 ? 1 : font.Size));
  result.setBold(font.Bold);
  result.setItalic(font.Italic);
  result.setStyleStrategy(QFont::PreferDefault);
  return result;
}
