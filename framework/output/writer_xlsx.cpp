// XLSX through libxlsxwriter in constant-memory mode: each row goes to the
// library's temporary file as soon as the next begins, so memory stays flat
// however many rows a report has. Numbers are written as numbers with the
// column's format, dates as dates; headings and total lines are bold.

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <map>

#include "framework/output/safe_file.h"
#include "framework/output/writer.h"

namespace vuk::report {

namespace {

enum Style { kPlain = 0, kBold = 1, kGrand = 2 };
constexpr int kMaxCellText = 32767;  // what a cell holds

class XlsxWriter : public Sink {
  public:
    XlsxWriter(const Layout& l, QString path) : lay_(l), path_(std::move(path)) {}
    ~XlsxWriter() override { discard(); }

    bool open(QString* error) override {
        // Written under a name of its own beside the target, renamed at commit.
        tmp_ = QStringLiteral("%1.%2.part")
                   .arg(path_)
                   .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        lxw_workbook_options opt{};
        opt.constant_memory = LXW_TRUE;
        wb_ = workbook_new_opt(QFile::encodeName(tmp_).constData(), &opt);
        if (!wb_) {
            *error = QStringLiteral("No se pudo crear el archivo %1").arg(path_);
            return false;
        }
        const QByteArray title = lay_.report().title().toUtf8();
        const QByteArray company = lay_.company().trimmed().toUtf8();
        props_ = lxw_doc_properties{};
        props_.title = const_cast<char*>(title.constData());  // copied by the library
        props_.company = const_cast<char*>(company.constData());
        workbook_set_properties(wb_, &props_);

        title_ = workbook_add_format(wb_);
        format_set_bold(title_);
        format_set_font_size(title_, 14);
        bold_ = workbook_add_format(wb_);
        format_set_bold(bold_);
        heading_ = workbook_add_format(wb_);
        format_set_bold(heading_);
        format_set_bottom(heading_, LXW_BORDER_THIN);
        headingRight_ = workbook_add_format(wb_);
        format_set_bold(headingRight_);
        format_set_bottom(headingRight_, LXW_BORDER_THIN);
        format_set_align(headingRight_, LXW_ALIGN_RIGHT);
        grandLabel_ = workbook_add_format(wb_);
        format_set_bold(grandLabel_);
        format_set_top(grandLabel_, LXW_BORDER_THIN);
        return newSheet(error);
    }

    void band(const Band& b) override {
        if (row_ >= LXW_ROW_MAX) {
            QString ignored;
            if (!newSheet(&ignored)) return;
        }
        const auto& vis = lay_.visible();
        switch (b.kind) {
            case Band::Kind::GroupHeader:
                string(0, QString(2 * b.level, QLatin1Char(' ')) + b.label, bold_);
                break;
            case Band::Kind::Detail:
                for (size_t p = 0; p < vis.size(); ++p)
                    cell(lxw_col_t(p), vis[p], (*b.values)[vis[p]]);
                break;
            case Band::Kind::GroupFooter:
            case Band::Kind::GrandTotal: {
                int style = b.kind == Band::Kind::GrandTotal ? kGrand : kBold;
                if (lay_.labelAbove()) {
                    string(0, b.label, style == kGrand ? grandLabel_ : bold_);
                    if (++row_ >= LXW_ROW_MAX) {
                        QString ignored;
                        if (!newSheet(&ignored)) return;
                    }
                    style = kBold;  // the rule above is the label's
                }
                for (size_t p = 0; p < vis.size(); ++p) {
                    const int c = vis[p];
                    const Column& col = lay_.column(c);
                    if (col.total == Total::None) {
                        if (c == lay_.labelColumn()) {
                            string(lxw_col_t(p), b.label, style == kGrand ? grandLabel_ : bold_);
                        } else if (style == kGrand) {
                            worksheet_write_blank(ws_, row_, lxw_col_t(p), grandLabel_);
                        }
                        continue;
                    }
                    const Num n = lay_.fileNumber(c, (*b.sums)[c]);
                    const int dec = col.total == Total::Count ? 0 : decimalsOf(c, n);
                    worksheet_write_number(ws_, row_, lxw_col_t(p), n.toDouble(),
                                           number(dec, thousands(c), style));
                }
                break;
            }
        }
        ++row_;
    }

    bool commit(QString* error) override {
        if (!wb_) return false;
        errno = 0;
        const lxw_error e = workbook_close(wb_);
        const int closed = errno;
        wb_ = nullptr;
        if (e != LXW_NO_ERROR) {
            const int err = closed;
            QFile::remove(tmp_);
            tmp_.clear();
            *error = notWritten(path_, writeFailure(err, QString::fromUtf8(lxw_strerror(e))));
            return false;
        }
        // The library does not look at what its writes answer: read back.
        if (!workbookWhole(tmp_)) {
            const int err = closed;
            QFile::remove(tmp_);
            tmp_.clear();
            const bool said = err == ENOSPC || err == EFBIG || err == EIO
#ifdef EDQUOT
                              || err == EDQUOT
#endif
                ;
            *error = notWritten(
                path_, said ? writeFailure(err) : QStringLiteral("el archivo quedó incompleto"));
            return false;
        }
        errno = 0;
        if (std::rename(QFile::encodeName(tmp_).constData(),
                        QFile::encodeName(path_).constData()) != 0) {
            const int err = errno;
            QFile::remove(tmp_);
            tmp_.clear();
            *error = notWritten(path_, writeFailure(err));
            return false;
        }
        tmp_.clear();
        return true;
    }

    void discard() override {
        if (wb_) lxw_workbook_free(wb_);
        wb_ = nullptr;
        if (!tmp_.isEmpty()) QFile::remove(tmp_);
        tmp_.clear();
    }

  private:
    bool newSheet(QString* error) {
        ++sheets_;
        QString name = lay_.report().title().trimmed();
        static const QString bad = QStringLiteral("[]:*?/\\");
        for (QChar& ch : name) {
            if (bad.contains(ch)) ch = QLatin1Char(' ');
        }
        if (name.isEmpty()) name = QStringLiteral("Hoja");
        const QString suffix = sheets_ > 1 ? QStringLiteral(" (%1)").arg(sheets_) : QString();
        name = name.left(31 - suffix.size()).trimmed() + suffix;
        const QByteArray n = name.toUtf8();
        ws_ = workbook_add_worksheet(wb_, n.constData());
        if (!ws_) {
            *error = QStringLiteral("No se pudo crear la hoja %1").arg(name);
            return false;
        }
        row_ = 0;
        const auto& vis = lay_.visible();
        for (size_t p = 0; p < vis.size(); ++p) {
            worksheet_set_column(ws_, lxw_col_t(p), lxw_col_t(p), lay_.column(vis[p]).width + 2,
                                 nullptr);
        }
        string(0, lay_.report().title(), title_);
        ++row_;
        if (!lay_.company().trimmed().isEmpty()) {
            string(0, lay_.company().trimmed(), bold_);
            ++row_;
        }
        for (const QString& p : lay_.report().params()) {
            string(0, p, nullptr);
            ++row_;
        }
        ++row_;
        for (size_t p = 0; p < vis.size(); ++p) {
            string(lxw_col_t(p), lay_.column(vis[p]).heading,
                   lay_.rightAligned(vis[p], nullptr) ? headingRight_ : heading_);
        }
        ++row_;
        worksheet_freeze_panes(ws_, row_, 0);
        return true;
    }

    void string(lxw_col_t col, const QString& s, lxw_format* f) {
        if (s.isEmpty()) return;
        const QByteArray u = s.left(kMaxCellText).toUtf8();
        worksheet_write_string(ws_, row_, col, u.constData(), f);
    }

    void cell(lxw_col_t p, int c, const Value& v) {
        switch (v.kind()) {
            case Value::Kind::Num: {
                const Num n = lay_.fileNumber(c, v.num());
                worksheet_write_number(ws_, row_, p, n.toDouble(),
                                       number(decimalsOf(c, n), thousands(c), kPlain));
                return;
            }
            case Value::Kind::Date: {
                const Date d = v.date();
                if (d.isEmpty() || !d.isValid()) return;
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws_, row_, p, &dt, date(c));
                return;
            }
            case Value::Kind::Text:
            case Value::Kind::Bool:
            case Value::Kind::Array:
                string(p, lay_.cellText(c, v), nullptr);
                return;
        }
    }

    int decimalsOf(int c, const Num& n) const {
        const Mask& m = lay_.column(c).mask;
        return !m.isEmpty() && m.isNumeric() ? m.decimals() : n.decimals();
    }
    bool thousands(int c) const {
        return lay_.column(c).mask.pattern().contains(QLatin1Char(','));
    }

    lxw_format* number(int decimals, bool thousands, int style) {
        const int key = decimals * 8 + (thousands ? 4 : 0) + style;
        auto it = numbers_.find(key);
        if (it != numbers_.end()) return it->second;
        QString code = thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
        if (decimals > 0) code += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        lxw_format* f = workbook_add_format(wb_);
        format_set_num_format(f, code.toUtf8().constData());
        if (style != kPlain) format_set_bold(f);
        if (style == kGrand) format_set_top(f, LXW_BORDER_THIN);
        numbers_[key] = f;
        return f;
    }

    lxw_format* date(int c) {
        const bool shortYear = lay_.column(c).mask.pattern() == QStringLiteral("99/99/99");
        lxw_format*& f = shortYear ? dateShort_ : dateLong_;
        if (!f) {
            f = workbook_add_format(wb_);
            format_set_num_format(f, shortYear ? "dd/mm/yy" : "dd/mm/yyyy");
        }
        return f;
    }

    const Layout& lay_;
    QString path_, tmp_;
    lxw_workbook* wb_ = nullptr;
    lxw_worksheet* ws_ = nullptr;
    lxw_doc_properties props_{};
    lxw_row_t row_ = 0;
    int sheets_ = 0;
    lxw_format *title_ = nullptr, *bold_ = nullptr, *heading_ = nullptr, *headingRight_ = nullptr,
               *grandLabel_ = nullptr, *dateLong_ = nullptr, *dateShort_ = nullptr;
    std::map<int, lxw_format*> numbers_;
};

}  // namespace

std::unique_ptr<Sink> makeXlsxWriter(const Layout& layout, const QString& path) {
    return std::make_unique<XlsxWriter>(layout, path);
}

}  // namespace vuk::report
