#pragma once
// The Video command of every program: the movie page beside the program,
// opened with the desktop's default program, or, when the installation has
// none, a word to the operator instead of nothing at all.

#include <QString>

class QWidget;

namespace vm {

// The page at path (the program folder's "movie/movie.html").
void OpenVideoPage(const QString& path, QWidget* owner = nullptr);

} // namespace vm
