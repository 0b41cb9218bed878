#pragma once
// The print preview window of reports and printed forms: it opens at a
// readable size, the pages fitted to its width, with or without a window
// manager to maximise it, and an Exportar entry in its tool bar.

#include <QString>
#include <functional>

class QPrinter;

namespace vuk {

void previewWindow(QPrinter& printer, const QString& title,
                   const std::function<void(QPrinter*)>& paint, const QString& exportTip,
                   const std::function<void()>& exportIt);

}  // namespace vuk
