#include "framework/output/report.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <map>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/output/destination.h"
#include "framework/output/mail.h"
#include "framework/output/preview.h"
#include "framework/output/report_layout.h"
#include "framework/output/report_rows.h"
#include "framework/output/safe_file.h"
#include "framework/output/writer.h"

namespace vuk {

using namespace report;

namespace {

constexpr int kPollEvery = 100;     // rows between two looks at the cancel check
constexpr int kStatusEvery = 1000;  // rows between two progress lines
// The most a report keeps in memory between its two passes: the rows a
// statement gave (which the second pass then reads from memory), and the
// laid-out pages of a paginated output (which its drawing pass then draws
// without laying out any row again). Past these a report reads its rows
// again, so a long one needs no more than a short one.
constexpr qsizetype kKeptRowBytes = 2 << 20;
constexpr qsizetype kKeptPageBytes = 2 << 20;
const char* const kWorking = "Procesando...Por Favor Espere";

std::function<void(Preview&)>& previewHook() {
    static std::function<void(Preview&)> h;
    return h;
}

std::function<void(QPrinter&, const QString&)>& printerSetup() {
    static std::function<void(QPrinter&, const QString&)> s;
    return s;
}

// The name and format the export file dialog gave last, per report, so the
// next export of the same report starts from them.
struct LastFile {
    QString name, format;
};
std::map<QString, LastFile>& lastFiles() {
    static std::map<QString, LastFile> m;
    return m;
}

}  // namespace

// --- Declaration

Report::Report(QString title) : title_(std::move(title)) {}

Report& Report::param(const QString& label, const QString& value) {
    params_ << QStringLiteral("%1: %2").arg(label, value);
    return *this;
}

Report& Report::param(const QString& line) {
    params_ << line;
    return *this;
}

Report& Report::company(const QString& name) {
    company_ = name;
    companySet_ = true;
    return *this;
}

Report& Report::footer(const QString& text) {
    footer_ = text;
    return *this;
}

Report& Report::orientation(Orientation o) {
    orient_ = o;
    return *this;
}

Report& Report::pageOfTotal(bool on) {
    pageOfTotal_ = on;
    return *this;
}

Report& Report::query(const QString& name, const QString& sql, std::vector<Value> params) {
    src_ = Source{};
    src_.kind = Source::Kind::Query;
    src_.name = name;
    src_.sql = sql;
    src_.runs = {std::move(params)};
    return *this;
}

Report& Report::queryRuns(const QString& name, const QString& sql,
                          std::vector<std::vector<Value>> runs) {
    query(name, sql);
    src_.runs = std::move(runs);
    return *this;
}

Report& Report::rows(std::vector<Row> rows, QStringList names) {
    src_ = Source{};
    src_.kind = Source::Kind::List;
    src_.list = std::make_shared<const std::vector<Row>>(std::move(rows));
    src_.names = std::move(names);
    return *this;
}

Report& Report::rows(std::function<bool(Row&)> next, std::function<void()> rewind,
                     QStringList names) {
    src_ = Source{};
    src_.kind = Source::Kind::Stream;
    src_.next = std::move(next);
    src_.rewind = std::move(rewind);
    if (!src_.rewind) src_.spool = std::make_shared<Spool>();
    src_.names = std::move(names);
    return *this;
}

Report& Report::onStart(std::function<void()> fn) {
    onStart_.push_back(std::move(fn));
    return *this;
}

Report& Report::column(const QString& heading, int width, const QString& mask, int source) {
    Column c;
    c.heading = heading;
    c.width = width;
    c.mask = Mask(mask);
    c.source = source;
    cols_.push_back(std::move(c));
    return *this;
}

Report& Report::column(const QString& heading, int width, const QString& mask,
                       const QString& name) {
    column(heading, width, mask, -1);
    cols_.back().sourceName = name;
    return *this;
}

Report& Report::column(const QString& heading, int width, const QString& mask, Getter get) {
    column(heading, width, mask, -1);
    cols_.back().get = std::move(get);
    return *this;
}

Report& Report::sum() {
    if (!cols_.empty()) cols_.back().total = Total::Sum;
    return *this;
}

Report& Report::count() {
    if (!cols_.empty()) cols_.back().total = Total::Count;
    return *this;
}

Report& Report::align(Align a) {
    if (!cols_.empty()) cols_.back().align = a;
    return *this;
}

Report& Report::hidden() {
    if (!cols_.empty()) cols_.back().hidden = true;
    return *this;
}

Report& Report::wrap() {
    if (!cols_.empty()) cols_.back().wrap = true;
    return *this;
}

Report& Report::group(std::vector<int> columns, Label header, Label footer) {
    groups_.push_back(Group{std::move(columns), std::move(header), std::move(footer), false, true});
    return *this;
}

Report& Report::newPage() {
    if (!groups_.empty()) groups_.back().newPage = true;
    return *this;
}

Report& Report::headerOnly() {
    if (!groups_.empty()) groups_.back().subtotal = false;
    return *this;
}

Report& Report::grandTotal(const QString& label) {
    grandLabel_ = label;
    grandShown_ = true;
    return *this;
}

Report& Report::noGrandTotal() {
    grandShown_ = false;
    return *this;
}

Report& Report::carry(bool on) {
    carry_ = on ? 1 : 0;
    return *this;
}

bool Report::hasTotals() const {
    for (const Column& c : cols_) {
        if (c.total != Total::None && !c.hidden) return true;
    }
    return false;
}

bool Report::grandTotalShown() const {
    return grandShown_ && hasTotals();
}

bool Report::carried() const {
    return carry_ < 0 ? hasTotals() : carry_ == 1;
}

// --- Engine

class ReportEngine {
  public:
    explicit ReportEngine(const Report& r)
        : r_(r),
          lay_(r, r.companySet_ ? r.company_ : Context::instance().session().company,
               services().now()) {}

    Outcome run(Output out);
    Outcome toFile(OutputFormat f, const QString& path);
    Outcome toPrinter(const QString& name);
    Outcome toScreen();
    Outcome toMail(const Output& out);
    // Counts the pages (when the footer says "de M"), then draws them.
    Outcome paged(QPagedPaintDevice& dev, bool* aborted = nullptr);
    int countPages(QPagedPaintDevice& dev, Outcome* o);
    // The pages of a pass, -1 when it did not end (its outcome in *o).
    int count(PageCounter& counter, Outcome* o);
    std::vector<QStringList> pageTexts(int lines);
    const Layout& layout() const { return lay_; }

  private:
    enum class End { Done, Cancelled, Failed };
    End pass(Sink& sink, QString* error);
    bool rewindable() const {
        return r_.src_.kind != Report::Source::Kind::Stream || bool(r_.src_.rewind);
    }
    bool wantsTotal() const { return r_.pageOfTotal_ && rewindable(); }
    Output askFile(const Output& out);
    Outcome fail(Outcome o, const QString& error) {
        o.ok = false;
        o.error = error;
        if (!error.isEmpty()) services().error(error);
        return o;
    }
    Outcome finish(Outcome o, End e, const QString& error) {
        if (e == End::Done) {
            o.ok = true;
            return o;
        }
        o.cancelled = e == End::Cancelled;
        return o.cancelled ? o : fail(o, error);
    }

    const Report& r_;
    Layout lay_;
    const SafeFile* file_ = nullptr;  // the file a paged output draws into
    bool once_ = false;               // a single pass: nothing is kept for another
    int passes_ = 0;
    int64_t rows_ = 0;
    // The first of two passes over a statement keeps the rows it read, when
    // they are few, so the second reads them from memory.
    enum class Keep { Off, Recording, Kept } keep_ = Keep::Off;
    std::vector<Row> kept_;
    qsizetype keptBytes_ = 0;
    Report::Source replay_;
};

namespace {

// What a kept row takes in memory, near enough.
qsizetype footprint(const Row& row) {
    qsizetype n = qsizetype(sizeof(Row) + row.size() * sizeof(Value));
    for (const Value& v : row)
        if (v.isText()) n += 32 + v.text().padded().size() * qsizetype(sizeof(QChar));
    return n;
}

QString keyText(const Layout& lay, const Group& g, const Row& vals) {
    QStringList parts;
    for (int c : g.by) {
        parts << QStringLiteral("%1: %2").arg(lay.column(c).heading, lay.cellText(c, vals[c]));
    }
    return parts.join(QStringLiteral("  "));
}

}  // namespace

ReportEngine::End ReportEngine::pass(Sink& sink, QString* error) {
    for (const auto& f : r_.onStart_) f();
    if (passes_ == 0 && !once_ && wantsTotal() && r_.src_.kind == Report::Source::Kind::Query) {
        keep_ = Keep::Recording;
        keptBytes_ = 0;
    }
    ++passes_;
    RowCursor cur(keep_ == Keep::Kept ? replay_ : r_.src_);
    if (!cur.start(error)) return End::Failed;
    for (const Group& g : r_.groups_) {
        for (int c : g.by) {
            if (c < 0 || c >= int(r_.cols_.size())) {
                *error = QStringLiteral("Grupo sobre una columna inexistente: %1").arg(c);
                return End::Failed;
            }
        }
    }
    if (!sink.open(error)) return End::Failed;

    const auto& cols = r_.cols_;
    const auto& groups = r_.groups_;
    const int levels = int(groups.size());
    const bool footers = r_.hasTotals();
    // A row adds to the innermost level only; a closing group hands its
    // sums to the one around it, the outermost to the grand total.
    std::vector<std::vector<Num>> sums(levels + 1, std::vector<Num>(cols.size()));
    std::vector<size_t> totalled;
    for (size_t c = 0; c < cols.size(); ++c)
        if (cols[c].total != Total::None) totalled.push_back(c);
    std::vector<Row> keys(levels), firsts(levels);
    std::vector<QString> headers(levels);
    // What a closing group's footer is made from: its own label is given
    // the group's first row, the default one the header's text.
    std::vector<char> keepsFirst(levels), keepsHeader(levels);
    for (int l = 0; l < levels; ++l) {
        const bool footed = (footers || groups[l].footer) && groups[l].subtotal;
        keepsFirst[l] = footed && groups[l].footer;
        keepsHeader[l] = footed && !groups[l].footer;
    }
    std::vector<int> source(cols.size(), -1);
    // Whether a column is the only one to take its row position, so the
    // value can be moved out of a row nothing keeps.
    std::vector<char> sole(cols.size());
    Row row, vals(cols.size());
    bool resolved = false;
    const auto* counter = dynamic_cast<const PageCounter*>(&sink);
    bool skipped = false;  // rows left out while the pages were kept
    rows_ = 0;

    const auto closeGroup = [&](int l) {
        if ((footers || groups[l].footer) && groups[l].subtotal) {
            Band b{Band::Kind::GroupFooter, l};
            b.label = groups[l].footer ? groups[l].footer(firsts[l])
                                       : QStringLiteral("Total ") + headers[l];
            b.sums = &sums[l];
            sink.band(b);
        }
        std::vector<Num>& outer = l == 0 ? sums[levels] : sums[l - 1];
        for (size_t c : totalled) {
            outer[c] += sums[l][c];
            sums[l][c] = Num();
        }
    };

    services().status(QString::fromUtf8(kWorking));
    End end = End::Done;
    for (;;) {
        const int got = cur.next(row, error);
        if (got < 0) {
            end = End::Failed;
            break;
        }
        if (got == 0) break;
        if (rows_ > 0 && rows_ % kPollEvery == 0) {
            // A file that can no longer be written ends the pass at once.
            QString failure = sink.failure();
            if (failure.isEmpty() && file_) failure = file_->failure();
            if (!failure.isEmpty()) {
                *error = failure;
                end = End::Failed;
                break;
            }
            if (services().interruptRequested() && services().cancelCheck()) {
                end = End::Cancelled;
                break;
            }
            if (rows_ % kStatusEvery == 0) {
                services().status(
                    QStringLiteral("%1  %2").arg(QString::fromUtf8(kWorking)).arg(rows_));
            }
        }
        if (keep_ == Keep::Recording && (skipped || keptBytes_ >= kKeptRowBytes) &&
            !(counter && counter->laid())) {
            keep_ = Keep::Off;
            std::vector<Row>().swap(kept_);
        }
        if (!resolved) {
            // Statement columns are known by name once the first row is read.
            const QStringList names = cur.names();
            if (keep_ == Keep::Recording) replay_.names = names;
            for (size_t c = 0; c < cols.size(); ++c) {
                source[c] = cols[c].source;
                if (cols[c].get || cols[c].sourceName.isEmpty()) continue;
                source[c] = int(names.indexOf(cols[c].sourceName, 0));
                for (int i = 0; source[c] < 0 && i < names.size(); ++i) {
                    if (names[i].compare(cols[c].sourceName, Qt::CaseInsensitive) == 0)
                        source[c] = i;
                }
                if (source[c] < 0) {
                    *error = QStringLiteral("Columna desconocida en %1: %2")
                                 .arg(r_.title_, cols[c].sourceName);
                    end = End::Failed;
                }
            }
            if (end == End::Failed) break;
            for (size_t c = 0; c < cols.size(); ++c) {
                if (cols[c].get || source[c] < 0) continue;
                sole[c] = 1;
                for (size_t o = 0; o < cols.size(); ++o)
                    if (o != c && !cols[o].get && source[o] == source[c]) sole[c] = 0;
            }
            resolved = true;
        }
        // The getters read the whole row first; then each value is taken
        // from its position, moved when the row goes once its values are
        // taken and the cursor fills every position of the next (a stream
        // may read the row it is handed again).
        const bool rowKept = keep_ == Keep::Recording && !(counter && counter->laid());
        const bool movable = !rowKept && cur.fillsRows();
        for (size_t c = 0; c < cols.size(); ++c)
            if (cols[c].get) vals[c] = cols[c].get(row);
        for (size_t c = 0; c < cols.size(); ++c) {
            if (cols[c].get) continue;
            if (source[c] >= 0 && source[c] < int(row.size())) {
                if (sole[c] && movable)
                    vals[c] = std::move(row[source[c]]);
                else
                    vals[c] = row[source[c]];
            } else {
                vals[c] = Value(Text());
            }
        }
        // Kept as read once its values are taken: nothing below reads the row.
        // While the counting pass keeps its laid-out pages, the drawing pass
        // replays those and needs no rows; should it stop keeping them, the
        // rows are read again.
        if (keep_ == Keep::Recording) {
            if (rowKept) {
                keptBytes_ += footprint(row);
                kept_.push_back(std::move(row));
            } else
                skipped = true;
        }
        // The outermost group whose key changed closes with all inside it.
        int from = levels;
        for (int l = 0; l < levels; ++l) {
            bool same = rows_ > 0;
            const auto& by = groups[l].by;
            for (size_t k = 0; same && k < by.size(); ++k) same = keys[l][k] == vals[by[k]];
            if (!same) {
                from = l;
                break;
            }
        }
        if (rows_ > 0) {
            for (int l = levels - 1; l >= from; --l) closeGroup(l);
        }
        for (int l = from; l < levels; ++l) {
            keys[l].clear();
            for (int c : groups[l].by) keys[l].push_back(vals[c]);
            if (keepsFirst[l]) firsts[l] = vals;
            Band b{Band::Kind::GroupHeader, l};
            b.label = groups[l].header ? groups[l].header(vals) : keyText(lay_, groups[l], vals);
            if (keepsHeader[l]) headers[l] = b.label;
            sink.band(b);
        }
        Band d{Band::Kind::Detail};
        d.values = &vals;
        sink.band(d);
        std::vector<Num>& inner = sums[levels > 0 ? levels - 1 : 0];
        for (size_t c : totalled)
            inner[c] += cols[c].total == Total::Count ? Num(1) : vals[c].num();
        ++rows_;
    }
    cur.close();
    services().status(QString());
    if (keep_ == Keep::Recording) {
        keep_ = end == End::Done && !skipped ? Keep::Kept : Keep::Off;
        replay_.kind = Report::Source::Kind::List;
        replay_.list = std::make_shared<const std::vector<Row>>(std::move(kept_));
        kept_.clear();
    }
    if (end != End::Done) return end;
    if (rows_ > 0) {
        for (int l = levels - 1; l >= 0; --l) closeGroup(l);
    }
    if (r_.grandTotalShown()) {
        Band b{Band::Kind::GrandTotal};
        b.label = r_.grandLabel_;
        b.sums = &sums[levels];
        sink.band(b);
    }
    return End::Done;
}

Output ReportEngine::askFile(const Output& out) {
    LastFile& last = lastFiles()[r_.title_];
    if (Registry::instance().has(QStringLiteral("wexpxls"))) {
        Value name{Text(40, last.name)};
        if (out.formatFixed) {
            call(QStringLiteral("wexpxls"), {name, Arg::byValue(Text(3, formatCode(out.format)))});
            last.name = name.str();
            return Output::fromFileFormat(name.str(), formatCode(out.format));
        }
        // The dialog's own choice of format, as every caller's: a format
        // kept from a literal form ("TXT") is not handed in again as one.
        OutputChoice c;
        c.out = Value(Text(3, u"XLS"));
        c.arc = name;
        c.fmt = Value(Text(3, last.format));
        const auto tail = reportTail(c, TailForm::FileFormat);
        last.name = c.arc.str();
        last.format = c.fmt.str();
        if (!tail) return Output::none();
        std::vector<Value> values;
        for (const Arg& a : *tail) values.push_back(a.value());
        return outputFromArgs(values, TailForm::FileFormat);
    }
    // Without the system's export file dialog, the desktop's save dialog.
    const QString filter =
        out.formatFixed
            ? QStringLiteral("%1 (*.%2)").arg(formatCode(out.format), formatExtension(out.format))
            : QStringLiteral(
                  "Excel (*.xlsx);;CSV (*.csv);;Texto (*.txt);;RTF "
                  "(*.rtf);;PDF (*.pdf)");
    const QString suggested =
        QDir(exportDirectory()).filePath(last.name.isEmpty() ? r_.title_ : last.name);
    const QString path =
        services().saveFile(QStringLiteral("Exportar a Archivo"), suggested, filter);
    if (path.trimmed().isEmpty()) return Output::none();
    last.name = path;
    if (out.formatFixed) return Output::toFile(path, out.format);
    const auto f = formatFromCode(QFileInfo(path).suffix());
    return Output::toFile(path, f ? *f : OutputFormat::Xlsx);
}

Outcome ReportEngine::run(Output out) {
    if (out.kind == Output::Kind::AskFile) out = askFile(out);
    Outcome o;
    switch (out.kind) {
        case Output::Kind::None:
        case Output::Kind::AskFile:
            return fail(o, out.message);
        case Output::Kind::Screen:
            return toScreen();
        case Output::Kind::Printer:
            return toPrinter(out.printer);
        case Output::Kind::File: {
            QString err;
            const QString path = resolveExportPath(out.file, out.format, &err);
            if (path.isEmpty()) return fail(o, err);
            o = toFile(out.format, path);
            if (o.ok) services().status(exportedLine(path));
            return o;
        }
        case Output::Kind::Excel: {
            QTemporaryFile tf(QDir(QDir::tempPath())
                                  .filePath(fileNameOf(r_.title_, QStringLiteral("reporte")) +
                                            QStringLiteral("-XXXXXX.xlsx")));
            tf.setAutoRemove(false);
            if (!tf.open()) return fail(o, QStringLiteral("No se pudo crear un archivo temporal"));
            const QString path = tf.fileName();
            tf.close();
            o = toFile(OutputFormat::Xlsx, path);
            if (!o.ok) {
                QFile::remove(path);
                return o;
            }
            if (!services().openWithDesktop(path)) {
                return fail(o, QStringLiteral("No se pudo abrir la planilla %1").arg(path));
            }
            return o;
        }
        case Output::Kind::Mail:
            return toMail(out);
    }
    return o;
}

// The report as a PDF attached to a mail; the temporary file goes at once.
// With no address handed in, the person is asked for one.
Outcome ReportEngine::toMail(const Output& out) {
    Outcome o;
    QString to = out.mailTo.trimmed();
    if (to.isEmpty()) {
        const auto asked = askMailRecipient(r_.title_.trimmed());
        if (!asked) return fail(o, QString::fromUtf8(mail::kNoAddress));
        if (asked->isEmpty()) {
            o.cancelled = true;
            return o;
        }
        to = *asked;
    }
    QTemporaryFile tf(QDir(QDir::tempPath()).filePath(QStringLiteral("reporte-XXXXXX.pdf")));
    if (!tf.open()) return fail(o, QStringLiteral("No se pudo crear un archivo temporal"));
    const QString path = tf.fileName();
    tf.close();
    o = toFile(OutputFormat::Pdf, path);
    if (!o.ok) return o;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(o, QStringLiteral("No se pudo leer %1").arg(path));
    mail::Message m;
    m.to = to;
    m.subject = out.mailSubject.isEmpty() ? r_.title_.trimmed() : out.mailSubject;
    m.body = m.subject;
    m.attachments.push_back({fileNameOf(r_.title_, QStringLiteral("reporte")) + ".pdf",
                             QStringLiteral("application/pdf"), f.readAll()});
    QString err;
    if (!mail::send(m, &err)) return fail(o, err);
    o.path.clear();
    return o;
}

Outcome ReportEngine::toFile(OutputFormat f, const QString& path) {
    Outcome o;
    QString err;
    if (f == OutputFormat::Pdf) {
        SafeFile file(path);
        if (!file.open(&err)) return fail(o, err);
        {
            QPdfWriter pdf(&file);
            pdf.setTitle(r_.title_);
            pdf.setCreator(QStringLiteral("VUK"));
            preparePage(pdf, lay_);
            file_ = &file;
            o = paged(pdf);
            file_ = nullptr;
        }
        if (!o.ok) {
            file.discard();
            return o;
        }
        if (!file.commit(&err)) return fail(o, err);
        o.path = path;
        return o;
    }
    auto w = makeFileWriter(f, lay_, path);
    const End e = pass(*w, &err);
    if (e == End::Done && w->commit(&err)) {
        o.ok = true;
        o.path = path;
        o.rows = rows_;
        return o;
    }
    w->discard();
    o.rows = rows_;
    return finish(o, e == End::Done ? End::Failed : e, err);
}

int ReportEngine::count(PageCounter& counter, Outcome* o) {
    QString err;
    const End e = pass(counter, &err);
    if (e != End::Done) {
        *o = finish(*o, e, err);
        return -1;
    }
    counter.commit(&err);
    return counter.pages();
}

int ReportEngine::countPages(QPagedPaintDevice& dev, Outcome* o) {
    PageCounter counter(lay_, measurePage(dev, lay_).lines);
    once_ = true;  // no second pass to keep the rows for
    return count(counter, o);
}

Outcome ReportEngine::paged(QPagedPaintDevice& dev, bool* aborted) {
    Outcome o;
    const PageMetrics m = measurePage(dev, lay_);
    {
        Paginator::Target none;
        if (!Paginator(lay_, m.lines, 0, none).fits()) {
            return fail(
                o, QStringLiteral("La página no alcanza para el encabezado de %1").arg(r_.title_));
        }
    }
    int total = 0;
    std::unique_ptr<PageCounter> counter;
    if (wantsTotal()) {
        counter = std::make_unique<PageCounter>(lay_, m.lines, kKeptPageBytes);
        total = count(*counter, &o);
        if (total < 0) {
            if (aborted) *aborted = true;
            return o;
        }
    }
    QPainter painter;
    if (!painter.begin(&dev)) return fail(o, QStringLiteral("No se pudo iniciar la impresión"));
    auto w = makePageWriter(dev, painter, lay_, m, total);
    QString err;
    End e = End::Done;
    if (!(counter && counter->laid() && w->replay(*counter->laid()))) {
        e = pass(*w, &err);
        if (e == End::Done && !w->commit(&err)) e = End::Failed;
    }
    if (e != End::Done) {
        if (auto* printer = dynamic_cast<QPrinter*>(&dev)) printer->abort();
        if (aborted) *aborted = true;
    }
    painter.end();
    o.rows = rows_;
    o.pages = w->pages();
    return finish(o, e, err);
}

Outcome ReportEngine::toPrinter(const QString& name) {
    Outcome o;
    QString why;
    const QString use = printerToUse(name, r_.title_, &why);
    if (use.isEmpty()) return why.isEmpty() ? o : fail(o, why);
    if (use == QString::fromUtf8(kPdfFilePrinter)) {
        Output file(Output::Kind::AskFile, OutputFormat::Pdf);
        file.formatFixed = true;
        return run(file);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(use);
    printer.setDocName(r_.title_);
    preparePage(printer, lay_);
    if (printerSetup()) printerSetup()(printer, use);
    return paged(printer);
}

Outcome ReportEngine::toScreen() {
    Outcome o;
    Preview preview(r_);
    if (previewHook()) {
        previewHook()(preview);
        o.ok = true;
        return o;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return fail(o, QStringLiteral("No hay pantalla para la vista previa"));
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(r_.title_);
    preparePage(printer, lay_);
    const Report& r = r_;
    previewWindow(
        printer, r_.title_, [&r](QPrinter* p) { ReportEngine(r).paged(*p); },
        QStringLiteral("Exportar a Archivo"),
        [&r] { ReportEngine(r).run(Output{Output::Kind::AskFile}); });
    o.ok = true;
    return o;
}

std::vector<QStringList> ReportEngine::pageTexts(int lines) {
    int total = 0;
    QString err;
    std::unique_ptr<PageCounter> counter;
    if (wantsTotal()) {
        counter = std::make_unique<PageCounter>(lay_, lines, kKeptPageBytes);
        if (pass(*counter, &err) != End::Done) return {};
        counter->commit(&err);
        total = counter->pages();
    }
    PageTextWriter w(lay_, lines, total);
    if (counter && counter->laid()) {
        w.replay(*counter->laid());
        return w.pages;
    }
    if (pass(w, &err) != End::Done) return {};
    w.commit(&err);
    return w.pages;
}

Outcome Report::run(const Output& out) const {
    return ReportEngine(*this).run(out);
}

std::vector<QStringList> Report::pageTexts(int linesPerPage) const {
    return ReportEngine(*this).pageTexts(linesPerPage);
}

// --- Preview

int Preview::pageCount() const {
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter dev(&sink);
    ReportEngine e(r_);
    preparePage(dev, e.layout());
    Outcome o;
    return std::max(0, e.countPages(dev, &o));
}

Outcome Preview::print(const QString& printer) const {
    return ReportEngine(r_).toPrinter(printer);
}

Outcome Preview::exportTo(const Output& out) const {
    return ReportEngine(r_).run(out);
}

void setPreviewHook(std::function<void(Preview&)> hook) {
    previewHook() = std::move(hook);
}

void setPrinterSetup(std::function<void(QPrinter&, const QString& name)> setup) {
    printerSetup() = std::move(setup);
}

void applyPrinterSetup(QPrinter& printer, const QString& name) {
    if (printerSetup()) printerSetup()(printer, name);
}

}  // namespace vuk
