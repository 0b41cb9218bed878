// Every picture a screen names is drawn as a picture, not as the letter that
// stands in for a picture nobody drew.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <map>
#include <set>

#include "framework/views/view.h"

namespace vuk::ui::test {
namespace {

void ensureApp() {
    static int argc = 1;
    static char name[] = "screen_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own exit routines run after static destructors.
    if (!qApp) new QApplication(argc, argv);
}

// Why a picture does not pass as drawn; empty when it does.
QString notDrawn(const QString& name) {
    // The letter a picture without a drawing gets: its first, on a tile.
    const QImage letter = drawnPicture(name.left(1) + "~", 32).toImage();
    const QImage drawn = drawnPicture(name + ".bmp", 32).toImage();
    if (drawn == letter) return QStringLiteral("shows its letter");
    int painted = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) painted += qAlpha(drawn.pixel(x, y)) > 0;
    if (painted <= 60) return QStringLiteral("paints %1 pixels").arg(painted);
    if (pictureIcon(name).isNull()) return QStringLiteral("has no icon");
    return {};
}

TEST(OwnPictures, AreDrawnNotLettered) {
    ensureApp();
    // As the screens spell them.
    for (const char* picture :
         {"Verlinea", "Venci",    "Vencimientos", "Entregas",   "Historia", "OBSERVAS", "Cuenta",
          "Visitas",  "Vcomprbt", "Subclien",     "Imputacion", "Imagen",   "credito",  "verCot",
          "Ver3",     "Ventasx",  "retencion",    "Producto",   "Masinfo",  "importar", "ficha",
          "cotiza",   "Carpetas", "Copiar",       "password",   "favorito", "permisos", "Selecci1",
          "prompt",   "graficar", "aplicar",      "negociar",   "procesar", "VerCred"}) {
        EXPECT_EQ(notDrawn(QString::fromUtf8(picture)), QString()) << picture;
    }
}

TEST(OwnPictures, DifferWhereTheyMeanDifferentThings) {
    ensureApp();
    // Buttons side by side on the customers' screens must not look alike.
    const QStringList column{"Cuenta",  "Vcomprbt",   "Ver3",    "Subclien", "Visitas", "Observas",
                             "credito", "Imputacion", "Masinfo", "importar", "ficha",   "Carpetas",
                             "Imagen",  "Producto",   "Ventasx", "retencion"};
    std::map<QString, QString> seen;  // image bytes -> picture
    for (const QString& name : column) {
        const QImage img = drawnPicture(name, 32).toImage();
        const QString bytes = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(img.constBits()), int(img.sizeInBytes()))
                .toBase64());
        auto [at, fresh] = seen.emplace(bytes, name);
        EXPECT_TRUE(fresh) << name.toStdString() << " looks as " << at->second.toStdString();
    }
}

// The pictures the program's sources give their buttons: the second text of
// addButton, pageButton and the frames' standard buttons, of picture and
// setPicture, and what is assigned to a button's picture.
std::map<QString, QString> declaredPictures(const QString& root) {
    // A text as the sources write it: bare, or in one of Qt's wrappers.
    const QString text = QStringLiteral(
        R"re((?:q|QStringLiteral|QString::fromUtf8|QLatin1String)?\(?\s*"([^"]*)"\s*\)?)re");
    const QRegularExpression calls(
        QStringLiteral(R"re(\b(?:addButton|pageButton|stdButton|recordButton|wizardButton|)re"
                       R"re(\.picture|setPicture)\(\s*)re") +
        text + QStringLiteral(R"re(\s*,\s*)re") + text);
    const QRegularExpression assigned(QStringLiteral(R"(->picture\s*=\s*)") + text);
    std::map<QString, QString> out;  // picture -> file naming it
    QDirIterator it(root, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        const QString top = rel.section(QLatin1Char('/'), 0, 0);
        if (top.startsWith(QLatin1String("build")) || top.startsWith(QLatin1Char('.')) ||
            top == QLatin1String("tests") || top == QLatin1String("bench") || !rel.contains('/'))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString source = QString::fromUtf8(f.readAll());
        for (const auto* re : {&calls, &assigned}) {
            auto m = re->globalMatch(source);
            while (m.hasNext()) {
                const QString pic = m.next().captured(re == &calls ? 2 : 1);
                if (!pic.isEmpty()) out.emplace(pic, rel);
            }
        }
    }
    return out;
}

TEST(OwnPictures, EveryPictureTheSourcesNameIsDrawn) {
    ensureApp();
    const QDir root(QStringLiteral(VUK_SOURCE_DIR));
    // A scan of the wrong tree would find nothing and pass.
    ASSERT_TRUE(root.exists(QStringLiteral("framework/frames/screen.cpp")))
        << "sources not found at " << root.absolutePath().toStdString();
    const auto declared = declaredPictures(root.absolutePath());
    // The scan itself still finds what screens declare.
    ASSERT_TRUE(declared.count(QStringLiteral("Carpetas"))) << "the scan found nothing";
    ASSERT_TRUE(declared.count(QStringLiteral("Agregar")));
    for (const auto& [picture, file] : declared)
        EXPECT_EQ(notDrawn(picture), QString())
            << picture.toStdString() << " (" << file.toStdString() << ")";
}

}  // namespace
}  // namespace vuk::ui::test
