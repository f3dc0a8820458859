#pragma once

#include <QString>

// The hints of the main window's run and mode toggles, which name the state in force, and the
// path of their glyphs: the run controls change them, the menu refresh brings them in line with
// the active window.

inline const QString RunHint = "Run|";
inline const QString StopHint = "Stop|";
inline const QString SingleFragmentHint = "Single Fragment|";
inline const QString MultiFragmentHint = "Multi-Fragment|";
inline const QString ManualDemandsHint = "Manual Demands|";
inline const QString AutoDemandsHint = "Auto Demands|";
inline const QString SameDemandsHint =
    "Same Cluster Demands|Same demands on Clusters within each Fragment";
inline const QString DifferentDemandsHint =
    "Different Cluster Demands|Different demands on Clusters within each Fragment";
inline const QString EnableHint = "Enable Self-Organization|";
inline const QString DisableHint = "Disable Self-Organization|";

inline QString Glyph(const char* name) {
  return QString(":/glyphs/") + name;
}
