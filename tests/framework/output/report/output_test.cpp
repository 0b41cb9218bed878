// The trailing arguments of report programs, read into one destination, and
// built back from it.

#include "framework/output/output.h"

#include <gtest/gtest.h>

namespace vuk {
namespace {

using K = Output::Kind;
using F = OutputFormat;

// Checks how the last arguments of a report call turn into an Output, and back. Each row of the
// table names a TailForm, the texts of the tail and the expected result; the parameterized test
// feeds them to outputFromArgs and compares kind, file, message and, for file kinds, format. Two
// plain tests follow: one passes a list shorter than its form needs, the other sends destinations
// through tailArgs and then outputFromArgs, so the writer and the reader of a tail must agree.
struct Case {
    TailForm form;
    std::vector<const char*> args;  // the whole argument list; the tail is at its end
    K kind;
    // Compared only when kind is File or AskFile; in the other rows F::Xlsx merely fills the place
    // and asserts nothing.
    F format;
    const char* file;
    const char* message;
};

class TrailingArgs : public ::testing::TestWithParam<Case> {};

TEST_P(TrailingArgs, NameTheDestination) {
    const Case& c = GetParam();
    std::vector<Value> args{Value(Num(7))};  // a report's own parameter before the tail
    for (const char* a : c.args) args.push_back(Value(QString::fromUtf8(a)));
    // The list is one longer than the tail, so the form must be read from the end: for Dest with
    // SCR it is {7, "SCR"}, and reading from the front would take the 7 as the destination.
    const Output o = outputFromArgs(args, c.form);
    EXPECT_EQ(o.kind, c.kind);
    if (c.kind == K::File || c.kind == K::AskFile) {
        EXPECT_EQ(o.format, c.format);
    }
    // Checked for all kinds, so a name given beside SCR, PRN or MSE must be dropped: {"SCR",
    // "viejo", "CSV"} expects an empty file.
    EXPECT_EQ(o.file, QString::fromUtf8(c.file));
    EXPECT_EQ(o.message, QString::fromUtf8(c.message));
}

// The rows pin the precedence between the arguments. MSE as the format turns FIL into Excel, with
// or without a name; a blank format is taken from the name's extension, so x.pdf gives Pdf; codes
// match in lower case too. None comes in two sorts: with a message when the destination is blank
// or a code is unknown, and without one when a file is asked for but has no name.
INSTANTIATE_TEST_SUITE_P(
    Forms, TrailingArgs,
    ::testing::Values(
        // 1: file, format, destination
        Case{TailForm::FileFormatDest, {"", "", "SCR"}, K::Screen, F::Xlsx, "", ""},
        Case{TailForm::FileFormatDest, {"", "", "PRN"}, K::Printer, F::Xlsx, "", ""},
        Case{TailForm::FileFormatDest, {"", "MSE", "FIL"}, K::Excel, F::Xlsx, "", ""},
        Case{TailForm::FileFormatDest, {"ventas", "XLS", "FIL"}, K::File, F::Xlsx, "ventas", ""},
        Case{TailForm::FileFormatDest,
             {"ventas.csv", "CSV", "FIL"},
             K::File,
             F::Csv,
             "ventas.csv",
             ""},
        Case{TailForm::FileFormatDest, {"cta", "TXT", "FIL"}, K::File, F::Txt, "cta", ""},
        Case{TailForm::FileFormatDest, {"x", "RTF", "FIL"}, K::File, F::Rtf, "x", ""},
        Case{TailForm::FileFormatDest, {"x", "PDF", "FIL"}, K::File, F::Pdf, "x", ""},
        Case{TailForm::FileFormatDest, {"x.pdf", "", "FIL"}, K::File, F::Pdf, "x.pdf", ""},
        Case{TailForm::FileFormatDest, {"", "XLS", "FIL"}, K::None, F::Xlsx, "", ""},
        Case{TailForm::FileFormatDest,
             {"x", "DOC", "FIL"},
             K::None,
             F::Xlsx,
             "",
             "Formato de archivo desconocido: DOC"},
        Case{TailForm::FileFormatDest,
             {"", "", ""},
             K::None,
             F::Xlsx,
             "",
             "Debe Seleccionar Medio de Emisión"},
        // 2: the destination alone, as the destination dialog gave it
        Case{TailForm::Dest, {"SCR"}, K::Screen, F::Xlsx, "", ""},
        Case{TailForm::Dest, {"prn"}, K::Printer, F::Xlsx, "", ""},
        Case{TailForm::Dest, {"MSE"}, K::Excel, F::Xlsx, "", ""},
        Case{TailForm::Dest, {"EXC"}, K::Excel, F::Xlsx, "", ""},
        Case{TailForm::Dest, {"XLS"}, K::AskFile, F::Xlsx, "", ""},
        Case{TailForm::Dest, {"TXT"}, K::AskFile, F::Txt, "", ""},
        Case{TailForm::Dest, {"RTF"}, K::AskFile, F::Rtf, "", ""},
        Case{TailForm::Dest, {"   "}, K::None, F::Xlsx, "", "Debe Seleccionar Medio de Emisión"},
        Case{TailForm::Dest, {"GRP"}, K::None, F::Xlsx, "", "Destino de salida no disponible: GRP"},
        // 3: destination first, then file and format
        Case{TailForm::DestFileFormat, {"SCR", "viejo", "CSV"}, K::Screen, F::Xlsx, "", ""},
        Case{TailForm::DestFileFormat, {"FIL", "tipos", "CSV"}, K::File, F::Csv, "tipos", ""},
        Case{TailForm::DestFileFormat,
             {"FIL", "Reporte por Tipos", "MSE"},
             K::Excel,
             F::Xlsx,
             "",
             ""},
        Case{TailForm::DestFileFormat, {"FIL", "", ""}, K::None, F::Xlsx, "", ""},
        // 4: file and format only
        Case{TailForm::FileFormat, {"", "MSE"}, K::Excel, F::Xlsx, "", ""},
        Case{TailForm::FileFormat, {"stock", "XLS"}, K::File, F::Xlsx, "stock", ""},
        // a destination code in the format's place; the name beside it is ignored
        Case{TailForm::FileFormat, {"", "SCR"}, K::Screen, F::Xlsx, "", ""},
        Case{TailForm::FileFormat, {"viejo", "PRN"}, K::Printer, F::Xlsx, "", ""},
        Case{TailForm::FileFormat, {"viejo", "csv"}, K::File, F::Csv, "viejo", ""},
        Case{TailForm::FileFormat, {"", ""}, K::None, F::Xlsx, "", ""},
        // 5: file and destination, a file always in rich text
        Case{TailForm::FileDest, {"", "SCR"}, K::Screen, F::Xlsx, "", ""},
        Case{TailForm::FileDest, {"", "PRN"}, K::Printer, F::Xlsx, "", ""},
        Case{TailForm::FileDest, {"iva", "FIL"}, K::File, F::Rtf, "iva", ""},
        Case{TailForm::FileDest, {"", "FIL"}, K::None, F::Xlsx, "", ""}));

// One argument where the form needs three must give None together with a message, not a guess from
// the single SCR that is there.
TEST(TrailingArgs, TooFewArgumentsRunNothing) {
    const Output o = outputFromArgs({Value("SCR")}, TailForm::FileFormatDest);
    EXPECT_TRUE(o.isNone());
    EXPECT_FALSE(o.message.isEmpty());
}

// What a caller hands a report program reads back as the same destination,
// in every form that can carry it.
TEST(TrailingArgs, BuiltTailsReadBack) {
    const std::vector<Output> outs{Output::screen(), Output::toPrinter(), Output::excel(),
                                   Output::toFile("ventas", F::Csv)};
    const std::vector<TailForm> forms{TailForm::FileFormatDest, TailForm::Dest,
                                      TailForm::DestFileFormat, TailForm::FileFormat};
    for (TailForm form : forms) {
        for (const Output& out : outs) {
            // Screen and printer are not built in the file and format form, though the table shows
            // that outputFromArgs accepts SCR or PRN there. That leaves 14 of the 16 pairs to
            // check.
            const bool carried = !(form == TailForm::FileFormat &&
                                   (out.kind == K::Screen || out.kind == K::Printer));
            if (!carried) continue;
            std::vector<Value> args = tailArgs(out, form);
            // An assertion that ends the test, since a tail of the wrong length would make the
            // comparisons below meaningless.
            ASSERT_EQ(int(args.size()), tailLength(form));
            const Output back = outputFromArgs(args, form);
            // Only the destination code travels in this form, so the file "ventas" comes back as a
            // request to ask for one, and its name cannot be compared.
            if (form == TailForm::Dest && out.kind == K::File) {
                EXPECT_EQ(back.kind, K::AskFile) << "form 2 carries no name";
                continue;
            }
            EXPECT_EQ(back.kind, out.kind) << int(form) << " " << int(out.kind);
            EXPECT_EQ(back.file, out.file);
            if (out.kind == K::File) {
                EXPECT_EQ(back.format, out.format);
            }
        }
    }
    // Spells out the texts themselves: the round trip above would still pass if the writer and the
    // reader changed their codes together.
    const std::vector<Value> excel = tailArgs(Output::excel(), TailForm::FileFormatDest);
    EXPECT_EQ(excel[0].str(), "");
    EXPECT_EQ(excel[1].str(), "MSE");
    EXPECT_EQ(excel[2].str(), "FIL");
}

}  // namespace
}  // namespace vuk
