// Button pictures: the desktop theme's icons, and drawings of our own where
// the theme has none (a bare desktop, the offscreen tests).

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <map>

#include "framework/views/view.h"

namespace vuk::ui {

namespace {

// Turns a picture name into an icon or a pixmap through one table, which gives a name its theme
// icon, its colour and its shape. A name is first cut at its first dot and lower-cased, so
// different spellings of it meet at one table key. pictureIcon looks in its cache, then asks the
// desktop theme, and paints the picture at several sizes when the theme returns a null icon.
// drawnPicture skips the theme and paints straight away, on a transparent square. Both end in
// drawShape, which works on a 32 by 32 unit grid scaled to the wanted size; a name missing from
// the table becomes its first letter on a grey tile.
struct Picture {
    // The name handed to QIcon::fromTheme. It points at a string literal in the table, so nothing
    // owns or frees it.
    const char* theme;
    // Used by the drawing alone; an icon found in the theme keeps the theme's own colours. Some
    // shapes tint just one part with it and paint the rest in fixed colours.
    QColor color;
    // A Shape value kept as a plain int, which is what drawShape switches on. The table fills
    // these fields by position, so their order here must match its entries: theme, colour, shape.
    int shape;
};

// The drawings drawShape knows. A new value needs its own case there; without one it falls into
// the default branch, the lettered tile. The numbers are not stored anywhere, so the order can
// change freely.
enum Shape {
    Plus,
    Minus,
    Pencil,
    Eye,
    Lens,
    Check,
    Door,
    Refresh,
    Printer,
    Question,
    Left,
    Right,
    // The trailing underscore keeps the name apart from Screen, which is already a type in
    // vuk::ui.
    Screen_,
    Disk,
    Sheet,
    Chart,
    Envelope,
    Lines,
    Calendar,
    Truck,
    Clock,
    Note,
    Ledger,
    TAccount,
    Scales,
    MonthBalance,
    Pin,
    Receipt,
    People,
    Allocate,
    Photo,
    Card,
    Coins,
    RateDay,
    Banknote,
    Cart,
    Percent,
    Box,
    Info,
    Import,
    IdCard,
    Folder,
    Copy,
    // Named apart from Key, the type that screenKey returns in this same namespace.
    KeyShape,
    Star,
    Lock,
    Funnel,
    CashSheet,
    // Has no case of its own in drawShape and reaches the default branch. drawnPicture passes it
    // for names that the table lacks.
    Letter
};

// Keys must be lower case and hold no dot, because both lookups normalise the name that way before
// the search: "Agregar" finds "agregar", while a key written "Agregar" here would never be
// matched. Several keys may share one drawing and differ in colour, as "agrtreal" and "agrtdif" do
// with the plus sign.
const std::map<QString, Picture>& pictures() {
    // Built once, on the first call, and kept until the program ends. When a key is listed twice
    // std::map keeps the first entry, so editing the later one has no effect.
    static const std::map<QString, Picture> m{
        {"agregar", {"list-add", QColor(0x2e, 0x9d, 0x4f), Plus}},
        {"eliminar", {"list-remove", QColor(0xc8, 0x3a, 0x2e), Minus}},
        {"modifica", {"document-edit", QColor(0xe0, 0x8a, 0x1e), Pencil}},
        {"ver", {"document-preview", QColor(0x2f, 0x6f, 0xb2), Eye}},
        {"elegir", {"edit-find", QColor(0x5a, 0x4f, 0xa8), Lens}},
        {"confirma", {"dialog-ok", QColor(0x2e, 0x9d, 0x4f), Check}},
        {"cerrar", {"application-exit", QColor(0x8b, 0x4a, 0x2b), Door}},
        {"renovar", {"view-refresh", QColor(0x1f, 0x8a, 0xa8), Refresh}},
        {"imprimir", {"document-print", QColor(0x4a, 0x55, 0x63), Printer}},
        {"reportes", {"document-print", QColor(0x4a, 0x55, 0x63), Printer}},
        {"reporte", {"document-print", QColor(0x4a, 0x55, 0x63), Printer}},
        {"subfam", {"view-list-tree", QColor(0xc9, 0x8e, 0x5a), Lines}},
        {"impresor", {"document-print", QColor(0x4a, 0x55, 0x63), Printer}},
        {"ayuda", {"help-contents", QColor(0x2f, 0x6f, 0xb2), Question}},
        {"anterior", {"go-previous", QColor(0x2f, 0x6f, 0xb2), Left}},
        {"siguiente", {"go-next", QColor(0x2f, 0x6f, 0xb2), Right}},
        {"back", {"go-previous", QColor(0x2f, 0x6f, 0xb2), Left}},
        {"next", {"go-next", QColor(0x2f, 0x6f, 0xb2), Right}},
        {"fin", {"dialog-ok", QColor(0x2e, 0x9d, 0x4f), Check}},
        {"flechita", {"edit-find", QColor(0x5a, 0x4f, 0xa8), Lens}},
        {"audito", {"document-preview", QColor(0x2f, 0x6f, 0xb2), Eye}},
        {"pantalla", {"video-display", QColor(0x2f, 0x6f, 0xb2), Screen_}},
        {"drive", {"drive-harddisk", QColor(0x4a, 0x55, 0x63), Disk}},
        {"excel", {"x-office-spreadsheet", QColor(0x21, 0x7a, 0x46), Sheet}},
        {"graficar", {"x-office-presentation", QColor(0xc0, 0x6a, 0x1a), Chart}},
        {"mail", {"mail-send", QColor(0x2f, 0x6f, 0xb2), Envelope}},
        // The consoles' pictures.
        {"prev2", {"go-previous", QColor(0x2f, 0x6f, 0xb2), Left}},
        {"next2", {"go-next", QColor(0x2f, 0x6f, 0xb2), Right}},
        {"agrtreal", {"list-add", QColor(0x2e, 0x9d, 0x4f), Plus}},
        {"agrtdif", {"list-add", QColor(0x1f, 0x8a, 0xa8), Plus}},
        {"explorar", {"edit-find", QColor(0x5a, 0x4f, 0xa8), Lens}},
        {"buscar", {"edit-find", QColor(0x2f, 0x6f, 0xb2), Lens}},
        {"entregas", {"package-x-generic", QColor(0xd0, 0x7a, 0x1c), Truck}},
        {"venci", {"x-office-calendar", QColor(0xc8, 0x3a, 0x2e), Calendar}},
        {"historia", {"document-open-recent", QColor(0x5a, 0x4f, 0xa8), Clock}},
        {"observas", {"note", QColor(0xf2, 0xc9, 0x4c), Note}},
        // The viewer's.
        {"verlinea", {"view-list-text", QColor(0x2f, 0x6f, 0xb2), Lines}},
        {"vencimientos", {"x-office-calendar", QColor(0xc8, 0x3a, 0x2e), Calendar}},
        // The purchase viewer's.
        {"linea", {"view-list-text", QColor(0x1f, 0x8a, 0xa8), Lines}},
        // The collection console's.
        {"aplicar", {"view-sort-ascending", QColor(0x2e, 0x9d, 0x4f), Allocate}},
        {"negociar", {"view-calendar-day", QColor(0xe0, 0x8a, 0x1e), RateDay}},
        {"procesar", {"document-save", QColor(0x2e, 0x9d, 0x4f), Receipt}},
        {"vercred", {"payment-card", QColor(0x2e, 0x9d, 0x4f), Card}},
        // The customers' screens.
        {"cuenta", {"accessories-dictionary", QColor(0x1f, 0x8a, 0xa8), Ledger}},
        {"visitas", {"mark-location", QColor(0xc8, 0x3a, 0x2e), Pin}},
        {"vcomprbt", {"x-office-document", QColor(0x2f, 0x6f, 0xb2), Receipt}},
        {"subclien", {"system-users", QColor(0x5a, 0x4f, 0xa8), People}},
        {"imputacion", {"document-send", QColor(0x2e, 0x9d, 0x4f), Allocate}},
        {"imagen", {"image-x-generic", QColor(0x2e, 0x9d, 0x4f), Photo}},
        {"credito", {"payment-card", QColor(0x2f, 0x6f, 0xb2), Card}},
        {"ver3", {"wallet-open", QColor(0x2e, 0x9d, 0x4f), Banknote}},
        {"ventasx", {"view-financial-list", QColor(0xe0, 0x8a, 0x1e), Cart}},
        {"retencion", {"document-properties", QColor(0xc8, 0x3a, 0x2e), Percent}},
        {"producto", {"package-x-generic", QColor(0xc9, 0x8e, 0x5a), Box}},
        {"masinfo", {"dialog-information", QColor(0x1f, 0x8a, 0xa8), Info}},
        {"importar", {"document-import", QColor(0x2e, 0x9d, 0x4f), Import}},
        {"ficha", {"x-office-address-book", QColor(0x2f, 0x6f, 0xb2), IdCard}},
        {"carpetas", {"folder", QColor(0xe8, 0xb0, 0x3c), Folder}},
        // The accounts enquiry's: the ledger, the balances, the month's.
        {"mayor", {"accessories-dictionary", QColor(0x1f, 0x6f, 0x8a), TAccount}},
        {"saldo1", {"view-financial-list", QColor(0x2e, 0x9d, 0x4f), Scales}},
        {"saldo2", {"x-office-calendar", QColor(0x2e, 0x9d, 0x4f), MonthBalance}},
        // The folder consoles'.
        {"reporte", {"document-print", QColor(0x4a, 0x55, 0x63), Printer}},
        {"opera", {"view-list-details", QColor(0x1f, 0x8a, 0xa8), Lines}},
        {"gastos", {"view-financial-list", QColor(0xc0, 0x6a, 0x1a), Coins}},
        {"replicar", {"edit-copy", QColor(0x2e, 0x9d, 0x4f), Copy}},
        // The exchange rates'.
        {"vercot", {"view-currency-list", QColor(0xe0, 0xa8, 0x2e), Coins}},
        {"cotiza", {"view-calendar-day", QColor(0x2e, 0x9d, 0x4f), RateDay}},
        // The users'.
        {"copiar", {"edit-copy", QColor(0x2f, 0x6f, 0xb2), Copy}},
        {"password", {"dialog-password", QColor(0xd0, 0xa2, 0x1c), KeyShape}},
        {"favorito", {"emblem-favorite", QColor(0xf2, 0xc1, 0x4e), Star}},
        {"permisos", {"security-high", QColor(0x4a, 0x55, 0x63), Lock}},
        // The orders': the delivery round, the elaboration report, a quote's
        // status and the goods returns.
        {"reparto", {"mail-send-receive", QColor(0x1f, 0x8a, 0xa8), Truck}},
        {"elabora", {"applications-engineering", QColor(0x8b, 0x4a, 0x2b), Box}},
        {"cambiar", {"emblem-synchronizing", QColor(0xe0, 0x8a, 0x1e), Refresh}},
        {"devoluci", {"edit-undo", QColor(0xc8, 0x3a, 0x2e), Left}},
        // The record screens': the selection panel and a field's picker.
        {"selecci1", {"view-filter", QColor(0x5a, 0x4f, 0xa8), Funnel}},
        {"limpiar", {"edit-clear", QColor(0xc8, 0x3a, 0x2e), Minus}},
        {"analisis", {"office-chart-line", QColor(0x1f, 0x8a, 0xa8), Chart}},
        {"emitir", {"x-office-spreadsheet", QColor(0x2f, 0x6f, 0xb2), Sheet}},
        {"precios", {"view-currency-list", QColor(0x2e, 0x9d, 0x4f), Coins}},
        {"incrprec", {"go-up", QColor(0xe0, 0x8a, 0x1e), Percent}},
        {"prompt", {"edit-find", QColor(0x5a, 0x4f, 0xa8), Lens}},
        // The payroll screens'.
        {"aporte", {"view-financial-list", QColor(0x2e, 0x9d, 0x4f), Coins}},
        {"param", {"document-properties", QColor(0xc8, 0x3a, 0x2e), Percent}},
        {"old", {"x-office-calendar", QColor(0x5a, 0x4f, 0xa8), Calendar}},
        {"horas1", {"document-open-recent", QColor(0x1f, 0x8a, 0xa8), Clock}},
        // The cash entries': the day's cash sheet.
        {"placaj", {"accessories-calculator", QColor(0x2e, 0x9d, 0x4f), CashSheet}},
        // The collectors' and branches of activity's: a directory of customers.
        {"agenda", {"x-office-address-book", QColor(0x1f, 0x8a, 0xa8), Note}},
        // The medication cards': the indications and the card's medications.
        {"indicam", {"text-x-generic", QColor(0xc8, 0x3a, 0x2e), Note}},
        {"medicamentos", {"view-list-text", QColor(0x2e, 0x9d, 0x4f), Lines}},
        // The stock screens': a session's documents, an inventory's labels,
        // its stock update and its quick entry.
        {"docume", {"x-office-document", QColor(0x5a, 0x4f, 0xa8), Receipt}},
        {"etiquetas", {"text-x-generic", QColor(0xe0, 0x8a, 0x1e), Note}},
        {"actualiz", {"view-refresh", QColor(0x2e, 0x9d, 0x4f), Refresh}},
        {"ingreso", {"package-x-generic", QColor(0x1f, 0x8a, 0xa8), Box}},
        // The agency console's: a folder's payments.
        {"pagar", {"wallet-open", QColor(0x2e, 0x9d, 0x4f), Coins}},
    };
    // Handed out by reference: the map is static, so iterators into it stay valid in the callers.
    return m;
}

// Paints one shape into a square of s pixels whose origin is the painter's. Pen, brush and font
// carry over from one step to the next, and the helpers below leave theirs changed, so a step that
// follows a helper must set what it needs. Later steps cover earlier ones, which makes the order
// of the calls part of the drawing. The letter matters to the default branch alone.
void drawShape(QPainter& p, int shape, const QColor& color, int s, QChar letter) {
    // One grid unit in pixels: 0.5 for a 16 pixel icon, 1 for 32, 2 for 64. Coordinates and widths
    // below are grid units and must be multiplied by it, or the drawing would fit one size only.
    const qreal u = s / 32.0;
    // The width is given in grid units and scaled here, so callers must not multiply it by u
    // again. The round caps reach half a width past each end: a line of width 3.6 drawn from 9 to
    // 23 covers about 7.2 to 24.8.
    auto pen = [&](const QColor& c, qreal w) {
        QPen pn(c, w * u);
        pn.setCapStyle(Qt::RoundCap);
        pn.setJoinStyle(Qt::RoundJoin);
        return pn;
    };
    const QColor white(Qt::white);
    // The grid less a margin of 2 units on each side, which leaves room for the antialiased edge.
    // The round signs and the lettered tile share it.
    const QRectF disc(2 * u, 2 * u, 28 * u, 28 * u);
    // A bold sign (the money sign) centred in a box, `px` units high.
    auto glyph = [&](const QRectF& box, const QString& text, const QColor& c, qreal px) {
        QFont f;
        // The floor of 6 pixels keeps the sign from vanishing in small icons. The coin's 9 units
        // give 4 pixels at size 16, raised to 6; at size 32 they give 9 and at 64 they give 18.
        f.setPixelSize(std::max(6, int(px * u)));
        f.setBold(true);
        p.setFont(f);
        // The pen gives the text its colour. It stays set after the call, as does the font.
        p.setPen(c);
        p.drawText(box, Qt::AlignCenter, text);
    };
    // A calendar leaf: its head in the picture's colour, the rings.
    auto calendarLeaf = [&] {
        p.setPen(pen(QColor(0x4a, 0x55, 0x63), 1.4));
        p.setBrush(white);
        p.drawRoundedRect(QRectF(4 * u, 6 * u, 24 * u, 22 * u), 2.5 * u, 2.5 * u);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // The head lies over the top 7 units of the leaf and ends at y 13; callers place their
        // days or money sign below that.
        p.drawRoundedRect(QRectF(4 * u, 6 * u, 24 * u, 7 * u), 2.5 * u, 2.5 * u);
        // The rings come last because they start above the leaf, at y 3.5, and must cross the head
        // down to 8.5.
        p.setPen(pen(QColor(0x4a, 0x55, 0x63), 2.4));
        p.drawLine(QPointF(10 * u, 3.5 * u), QPointF(10 * u, 8.5 * u));
        p.drawLine(QPointF(22 * u, 3.5 * u), QPointF(22 * u, 8.5 * u));
    };
    // A coin with the money sign.
    auto coin = [&](const QPointF& at, const QColor& c) {
        // Shades are derived from the coin's own colour, not the picture's, so that one drawing
        // can hold coins of two colours.
        p.setPen(pen(c.darker(150), 1.4));
        p.setBrush(c);
        p.drawEllipse(at, 7.5 * u, 7.5 * u);
        p.setPen(pen(c.darker(125), 1));
        // The inner ring is drawn without a fill. The empty brush remains in force when the helper
        // returns, so a filled shape after a coin needs a new brush.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, 5.5 * u, 5.5 * u);
        // The box is 10 units wide and centred on the coin: for a centre at x 10 it runs from 5 to
        // 15, inside the inner ring of radius 5.5.
        glyph(QRectF(at.x() - 5 * u, at.y() - 5 * u, 10 * u, 10 * u), QStringLiteral("$"),
              c.darker(170), 9);
    };
    switch (shape) {
        case Plus:
        case Minus:
        case Check:
        case Question:
        case Left:
        case Right:
        // These seven share the coloured disc and the thick white pen; the chain of tests below
        // adds just the sign. A new sign of this family needs both a label here and a branch
        // there, since the last else takes whatever is left for an arrow.
        case Info:
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawEllipse(disc);
            p.setPen(pen(white, 3.6));
            if (shape == Plus) {
                p.drawLine(QPointF(16 * u, 9 * u), QPointF(16 * u, 23 * u));
                p.drawLine(QPointF(9 * u, 16 * u), QPointF(23 * u, 16 * u));
            } else if (shape == Minus) {
                p.drawLine(QPointF(9 * u, 16 * u), QPointF(23 * u, 16 * u));
            } else if (shape == Check) {
                p.drawPolyline(QPolygonF({QPointF(9 * u, 16.5 * u), QPointF(14 * u, 21.5 * u),
                                          QPointF(23 * u, 11 * u)}));
            } else if (shape == Info) {
                p.drawLine(QPointF(16 * u, 14.5 * u), QPointF(16 * u, 23 * u));
                // The dot is a filled circle, so the pen is dropped; the thick white outline would
                // otherwise swell its radius of 2.3 units by another 1.8.
                p.setPen(Qt::NoPen);
                p.setBrush(white);
                p.drawEllipse(QPointF(16 * u, 9.5 * u), 2.3 * u, 2.3 * u);
            } else if (shape == Question) {
                QFont f;
                f.setPixelSize(int(21 * u));
                f.setBold(true);
                p.setFont(f);
                // The text takes the white pen set before the tests; a pen's width has no effect
                // on ordinary text.
                p.drawText(disc, Qt::AlignCenter, QStringLiteral("?"));
            } else {
                // Mirrors one chevron about the middle of the disc. For Left d is -1, so the ends
                // fall at x 19 and the point at x 12; for Right the ends fall at 13 and the point
                // at 20.
                const qreal d = shape == Left ? -1 : 1;
                p.drawPolyline(
                    QPolygonF({QPointF((16 - 3 * d) * u, 9 * u), QPointF((16 + 4 * d) * u, 16 * u),
                               QPointF((16 - 3 * d) * u, 23 * u)}));
            }
            break;
        case Pencil: {
            // Saved because the pencil moves and turns the coordinates; restore also brings back
            // the earlier pen and brush.
            p.save();
            p.translate(16 * u, 16 * u);
            // A negative angle turns anticlockwise on the screen, so the pencil, laid out flat
            // along x around the origin, points up and to the right. Its tip at x 12 lands near
            // (24.5, 7.5) on the grid.
            p.rotate(-45);
            p.setPen(pen(color.darker(140), 1.2));
            p.setBrush(color);
            // The three parts join end to end along x: the rubber from -13 to -10, the body from
            // -10 to 6, the point from 6 to 12. Moving one edge opens a gap unless its neighbour
            // moves too.
            p.drawRect(QRectF(-10 * u, -3.5 * u, 16 * u, 7 * u));
            p.setBrush(QColor(0xf3, 0xd9, 0xb1));
            p.drawPolygon(
                QPolygonF({QPointF(6 * u, -3.5 * u), QPointF(12 * u, 0), QPointF(6 * u, 3.5 * u)}));
            p.setBrush(QColor(0xd8, 0x6b, 0x8a));
            p.drawRect(QRectF(-13 * u, -3.5 * u, 3 * u, 7 * u));
            p.restore();
            break;
        }
        case Eye: {
            QPainterPath path;
            path.moveTo(3 * u, 16 * u);
            // The control points lie at y 3 and 29, but a quadratic curve goes just halfway
            // towards its control point, so the lids reach 9.5 and 22.5. The iris, 10.5 to 21.5,
            // therefore fits between them.
            path.quadTo(16 * u, 3 * u, 29 * u, 16 * u);
            path.quadTo(16 * u, 29 * u, 3 * u, 16 * u);
            p.setPen(pen(color.darker(130), 1.6));
            p.setBrush(white);
            p.drawPath(path);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawEllipse(QPointF(16 * u, 16 * u), 5.5 * u, 5.5 * u);
            p.setBrush(QColor(0x1a, 0x1a, 0x1a));
            p.drawEllipse(QPointF(16 * u, 16 * u), 2.3 * u, 2.3 * u);
            break;
        }
        case Lens:
            p.setPen(pen(color, 3.4));
            p.setBrush(QColor(0xe6, 0xf0, 0xfb));
            p.drawEllipse(QPointF(13 * u, 13 * u), 8 * u, 8 * u);
            // The handle goes on after the glass, with a thicker and darker pen. It starts at (19,
            // 19), just outside the circle, whose edge crosses the diagonal near 18.7.
            p.setPen(pen(color.darker(130), 4.6));
            p.drawLine(QPointF(19 * u, 19 * u), QPointF(27 * u, 27 * u));
            break;
        case Door:
            // The picture's colour shows in the outline alone; the door, its knob and the red
            // arrow have fixed colours.
            p.setPen(pen(color.darker(130), 1.4));
            p.setBrush(QColor(0xc9, 0x8e, 0x5a));
            p.drawRect(QRectF(6 * u, 4 * u, 14 * u, 24 * u));
            p.setBrush(QColor(0xf2, 0xc1, 0x4e));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(17 * u, 16 * u), 1.5 * u, 1.5 * u);
            p.setPen(pen(QColor(0xc8, 0x3a, 0x2e), 3.2));
            // The arrow starts inside the door, which ends at x 20, and runs out to 28, so it
            // reads as leaving. It has to follow the door or the panel would hide its first part.
            p.drawLine(QPointF(17 * u, 16 * u), QPointF(28 * u, 16 * u));
            p.drawPolyline(QPolygonF(
                {QPointF(24 * u, 11.5 * u), QPointF(28.5 * u, 16 * u), QPointF(24 * u, 20.5 * u)}));
            break;
        case Refresh: {
            p.setPen(pen(color, 3.6));
            p.setBrush(Qt::NoBrush);
            const QRectF r(6 * u, 6 * u, 20 * u, 20 * u);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock,
            // hence the factors of 16. The arc starts at 40 degrees and sweeps 280 to end at 320,
            // which leaves a gap of 80 degrees on the right.
            p.drawArc(r, 40 * 16, 280 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            // The arrowhead sits on the arc's start, near (23.7, 9.6). Changing the start angle or
            // the radius means moving these points as well.
            p.drawPolygon(QPolygonF(
                {QPointF(19 * u, 2 * u), QPointF(28 * u, 6 * u), QPointF(20 * u, 12.5 * u)}));
            break;
        }
        case Printer:
            p.setPen(pen(color.darker(120), 1.2));
            p.setBrush(white);
            // Three layers from back to front: the sheet going in, the body over its lower edge,
            // then the printed sheet over the body. Drawn in another order, the paper would not
            // seem to pass through the printer.
            p.drawRect(QRectF(9 * u, 3 * u, 14 * u, 10 * u));
            p.setBrush(color);
            p.drawRoundedRect(QRectF(3 * u, 12 * u, 26 * u, 11 * u), 2.5 * u, 2.5 * u);
            p.setBrush(white);
            p.drawRect(QRectF(9 * u, 19 * u, 14 * u, 10 * u));
            p.setPen(pen(QColor(0x9a, 0xa5, 0xb1), 1.2));
            p.drawLine(QPointF(11 * u, 23 * u), QPointF(21 * u, 23 * u));
            p.drawLine(QPointF(11 * u, 26 * u), QPointF(19 * u, 26 * u));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x7c, 0xd9, 0x6b));
            p.drawEllipse(QPointF(25 * u, 15.5 * u), 1.4 * u, 1.4 * u);
            break;
        case Screen_:
            p.setPen(pen(QColor(0x33, 0x3b, 0x45), 1.6));
            // The lighter tint fills the glass; the stand below is made of lines and uses the same
            // dark pen as the frame.
            p.setBrush(color.lighter(150));
            p.drawRoundedRect(QRectF(3 * u, 5 * u, 26 * u, 17 * u), 2 * u, 2 * u);
            p.drawLine(QPointF(16 * u, 22 * u), QPointF(16 * u, 27 * u));
            p.drawLine(QPointF(10 * u, 27.5 * u), QPointF(22 * u, 27.5 * u));
            break;
        case Disk:
            p.setPen(pen(color.darker(120), 1.4));
            // Filled with a lighter shade so that the small green light stands out against the
            // case.
            p.setBrush(color.lighter(160));
            p.drawRoundedRect(QRectF(3 * u, 9 * u, 26 * u, 14 * u), 3 * u, 3 * u);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x7c, 0xd9, 0x6b));
            p.drawEllipse(QPointF(24 * u, 16 * u), 1.8 * u, 1.8 * u);
            break;
        case Sheet:
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawRoundedRect(QRectF(4 * u, 3 * u, 24 * u, 26 * u), 3 * u, 3 * u);
            p.setPen(pen(white, 1.4));
            // Rules at y 9.5, 16 and 22.5 split the 26 unit height into four equal rows of 6.5.
            for (int i = 1; i < 4; ++i)
                p.drawLine(QPointF(7 * u, (3 + 6.5 * i) * u), QPointF(25 * u, (3 + 6.5 * i) * u));
            p.drawLine(QPointF(14 * u, 6 * u), QPointF(14 * u, 26 * u));
            break;
        case Envelope:
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawRoundedRect(QRectF(3 * u, 8 * u, 26 * u, 17 * u), 2 * u, 2 * u);
            p.setPen(pen(white, 1.6));
            // A polyline stays open and is not filled, so this adds just the V of the flap;
            // drawPolygon would close it along the top.
            p.drawPolyline(QPolygonF(
                {QPointF(4 * u, 9.5 * u), QPointF(16 * u, 18 * u), QPointF(28 * u, 9.5 * u)}));
            break;
        case Chart:
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            // Top and height of each bar add up to 28, the common base line: 17 + 11, 9 + 19, 13 +
            // 15. Keep that sum when changing a height, or the bar will float or hang.
            p.drawRect(QRectF(5 * u, 17 * u, 5 * u, 11 * u));
            p.drawRect(QRectF(13.5 * u, 9 * u, 5 * u, 19 * u));
            p.drawRect(QRectF(22 * u, 13 * u, 5 * u, 15 * u));
            break;
        case Lines:
            // A page of lines.
            p.setPen(pen(color.darker(130), 1.4));
            p.setBrush(white);
            p.drawRoundedRect(QRectF(6 * u, 3 * u, 20 * u, 26 * u), 2 * u, 2 * u);
            p.setPen(pen(color, 2.2));
            // Five rules at y 8.5 to 24.5. The second and the fourth stop at x 18 instead of 22,
            // which makes them look like lines of text.
            for (int i = 0; i < 5; ++i)
                p.drawLine(QPointF(10 * u, (8.5 + 4 * i) * u),
                           QPointF((i % 2 ? 18 : 22) * u, (8.5 + 4 * i) * u));
            break;
        case Calendar:
            // A calendar leaf: its red head, the rings, the days.
            calendarLeaf();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x9a, 0xa5, 0xb1));
            // Three rows of four days. The columns start at x 7.5, 12, 16.5 and 21 and the rows at
            // y 15.5, 19.5 and 23.5, so the last day ends at (24, 26), within the leaf and clear
            // of its head.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c)
                    p.drawRect(QRectF((7.5 + 4.5 * c) * u, (15.5 + 4 * r) * u, 3 * u, 2.5 * u));
            break;
        case Truck:
            // A delivery van: the load, the cab, the wheels.
            p.setPen(pen(color.darker(140), 1.2));
            p.setBrush(color);
            p.drawRect(QRectF(2.5 * u, 8 * u, 17 * u, 14 * u));
            // The cab's fill is fixed, and the picture's colour goes to the load, so two vans
            // differ by their cargo box.
            p.setBrush(QColor(0x2f, 0x6f, 0xb2));
            p.drawPolygon(QPolygonF({QPointF(19.5 * u, 12 * u), QPointF(26 * u, 12 * u),
                                     QPointF(29.5 * u, 17 * u), QPointF(29.5 * u, 22 * u),
                                     QPointF(19.5 * u, 22 * u)}));
            p.setBrush(QColor(0xd8, 0xe8, 0xf7));
            p.drawRect(QRectF(21.5 * u, 14 * u, 4 * u, 3.5 * u));
            p.setPen(pen(QColor(0x33, 0x3b, 0x45), 1.2));
            p.setBrush(QColor(0x33, 0x3b, 0x45));
            // The wheels are drawn last because they overlap the lower edge of the van: they span
            // y 20.5 to 26.5 and the body ends at 22.
            p.drawEllipse(QPointF(8.5 * u, 23.5 * u), 3 * u, 3 * u);
            p.drawEllipse(QPointF(24 * u, 23.5 * u), 3 * u, 3 * u);
            break;
        case Clock:
            // A clock face whose arrow turns back.
            p.setPen(pen(color, 2.4));
            p.setBrush(white);
            p.drawEllipse(QPointF(16 * u, 16 * u), 12 * u, 12 * u);
            p.setPen(pen(QColor(0x33, 0x3b, 0x45), 2.6));
            p.drawLine(QPointF(16 * u, 16 * u), QPointF(16 * u, 8.5 * u));
            p.drawLine(QPointF(16 * u, 16 * u), QPointF(21.5 * u, 19 * u));
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            // The arrowhead covers the rim on its left side with its point downwards, and down on
            // the left is anticlockwise.
            p.drawPolygon(QPolygonF(
                {QPointF(1.5 * u, 11 * u), QPointF(9 * u, 10 * u), QPointF(4 * u, 16.5 * u)}));
            break;
        case Note: {
            // A note with its corner folded.
            p.setPen(pen(color.darker(150), 1.2));
            p.setBrush(color);
            // The outline leaves out the lower right corner, cutting from (27, 21) to (20, 28);
            // the darker triangle drawn next fills the inner side of that cut as the fold.
            p.drawPolygon(
                QPolygonF({QPointF(5 * u, 4 * u), QPointF(27 * u, 4 * u), QPointF(27 * u, 21 * u),
                           QPointF(20 * u, 28 * u), QPointF(5 * u, 28 * u)}));
            p.setBrush(color.darker(125));
            p.drawPolygon(QPolygonF(
                {QPointF(27 * u, 21 * u), QPointF(20 * u, 21 * u), QPointF(20 * u, 28 * u)}));
            p.setPen(pen(QColor(0x6b, 0x55, 0x1a), 1.8));
            // The lines lie at y 10, 14.5 and 19. They run the full width, so they have to end
            // above 21, where the fold begins.
            for (int i = 0; i < 3; ++i)
                p.drawLine(QPointF(9 * u, (10 + 4.5 * i) * u), QPointF(23 * u, (10 + 4.5 * i) * u));
            break;
        }
        case Ledger:
            // The account book: its cover, the spine, a label with the money sign.
            p.setPen(pen(color.darker(140), 1.2));
            p.setBrush(color);
            p.drawRoundedRect(QRectF(5 * u, 3 * u, 22 * u, 26 * u), 2 * u, 2 * u);
            p.setPen(Qt::NoPen);
            p.setBrush(color.darker(135));
            // Inset by 0.6, half the width of the cover's outline, so that the spine does not
            // paint over the inner half of that line. The same inset at the foot gives the height
            // of 24.8.
            p.drawRect(QRectF(5.6 * u, 3.6 * u, 4 * u, 24.8 * u));
            p.setBrush(white);
            p.drawRoundedRect(QRectF(12 * u, 8 * u, 12 * u, 12 * u), 1.5 * u, 1.5 * u);
            glyph(QRectF(12 * u, 8 * u, 12 * u, 12 * u), QStringLiteral("$"), color.darker(150),
                  11);
            break;
        case TAccount:
            // The ledger: a page ruled as a T, debit and credit, with lines.
            p.setPen(pen(QColor(0x4a, 0x55, 0x63), 1.4));
            p.setBrush(white);
            p.drawRect(QRectF(4 * u, 3 * u, 24 * u, 26 * u));
            p.setPen(pen(color, 2.2));
            p.drawLine(QPointF(6 * u, 9 * u), QPointF(26 * u, 9 * u));
            p.drawLine(QPointF(16 * u, 9 * u), QPointF(16 * u, 27 * u));
            p.setPen(pen(QColor(0x9a, 0xa5, 0xb1), 1.1));
            // Four entries on each side of the upright at x 16, from y 13 to 23.5. The two calls
            // repeat the same heights, so a change to the spacing belongs in both.
            for (int i = 0; i < 4; ++i) {
                p.drawLine(QPointF(7 * u, (13 + 3.5 * i) * u), QPointF(14 * u, (13 + 3.5 * i) * u));
                p.drawLine(QPointF(18 * u, (13 + 3.5 * i) * u),
                           QPointF(25 * u, (13 + 3.5 * i) * u));
            }
            // The spaces inside the text push the two letters apart, one over each column. The
            // text is centred as a whole in the strip above the crossbar at y 9.
            glyph(QRectF(6 * u, 3 * u, 20 * u, 6 * u), QStringLiteral("D   H"), color.darker(130),
                  7);
            break;
        case Scales:
            // The balance: a beam on its post, a pan hanging from each end.
            p.setPen(pen(QColor(0x4a, 0x55, 0x63), 1.8));
            p.drawLine(QPointF(16 * u, 6 * u), QPointF(16 * u, 26 * u));
            p.drawLine(QPointF(10 * u, 27 * u), QPointF(22 * u, 27 * u));
            p.drawLine(QPointF(5 * u, 9 * u), QPointF(27 * u, 9 * u));
            p.setPen(pen(QColor(0x4a, 0x55, 0x63), 1.1));
            // The cords drop from near the ends of the beam to y 18, 4 units to either side: x 3
            // and 11 on the left, 21 and 29 on the right. The pans below are placed to meet them.
            for (qreal x : {7.0, 25.0}) {
                p.drawLine(QPointF(x * u, 9 * u), QPointF((x - 4) * u, 18 * u));
                p.drawLine(QPointF(x * u, 9 * u), QPointF((x + 4) * u, 18 * u));
            }
            p.setPen(pen(color.darker(130), 1.2));
            p.setBrush(color);
            // Starting at 180 degrees and sweeping 180 gives the lower half of the ellipse. Its
            // flat side lies at the middle of the box, y 14 + 4 = 18, just where the cords end.
            p.drawChord(QRectF(2 * u, 14 * u, 10 * u, 8 * u), 180 * 16, 180 * 16);
            p.drawChord(QRectF(20 * u, 14 * u, 10 * u, 8 * u), 180 * 16, 180 * 16);
            p.setBrush(QColor(0x4a, 0x55, 0x63));
            p.drawEllipse(QPointF(16 * u, 6 * u), 1.8 * u, 1.8 * u);
            break;
        case MonthBalance:
            // The month's balance: a calendar leaf with the money sign.
            calendarLeaf();
            // The box begins at y 13, where the head of the leaf ends, so the sign is centred on
            // the white part and not on the whole leaf.
            glyph(QRectF(4 * u, 13 * u, 24 * u, 15 * u), QStringLiteral("$"), color.darker(140),
                  13);
            break;
        case Pin:
            // The place visited: a map pin.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x9a, 0xa5, 0xb1));
            // The shadow goes first, so that the tip of the pin, at the same height of 28.5,
            // stands on it.
            p.drawEllipse(QPointF(16 * u, 28.5 * u), 6 * u, 1.6 * u);
            p.setBrush(color);
            p.drawEllipse(QPointF(16 * u, 12 * u), 9 * u, 9 * u);
            // The triangle's upper edge lies just inside the round head: at y 16 the circle runs
            // from about x 7.9 to 24.1 and the triangle from 8.2 to 23.8. With no outline on
            // either, the two blend into one drop.
            p.drawPolygon(QPolygonF(
                {QPointF(8.2 * u, 16 * u), QPointF(23.8 * u, 16 * u), QPointF(16 * u, 28.5 * u)}));
            p.setBrush(white);
            p.drawEllipse(QPointF(16 * u, 12 * u), 3.6 * u, 3.6 * u);
            break;
        case Receipt: {
            // A voucher torn off its pad, its total underlined.
            QPolygonF slip({QPointF(7 * u, 3 * u), QPointF(25 * u, 3 * u)});
            // Walks back from x 25 to 7 in steps of 3, with y at 29 for even steps and 26 for odd
            // ones: (25, 29), (22, 26), (19, 29) and so on to (7, 29). The count must stay even
            // for both lower corners to hang at 29.
            for (int i = 0; i <= 6; ++i) slip << QPointF((25 - 3 * i) * u, (i % 2 ? 26 : 29) * u);
            p.setPen(pen(color.darker(130), 1.4));
            p.setBrush(white);
            p.drawPolygon(slip);
            p.setPen(pen(QColor(0x9a, 0xa5, 0xb1), 1.8));
            for (int i = 0; i < 3; ++i)
                p.drawLine(QPointF(10.5 * u, (8 + 4 * i) * u), QPointF(21.5 * u, (8 + 4 * i) * u));
            p.setPen(pen(color, 2.6));
            p.drawLine(QPointF(14 * u, 21.5 * u), QPointF(21.5 * u, 21.5 * u));
            break;
        }
        case People:
            // The customer and, before it, one of its sub-customers.
            p.setPen(Qt::NoPen);
            p.setBrush(color.lighter(150));
            p.drawEllipse(QPointF(12 * u, 9.5 * u), 5 * u, 5 * u);
            // A half pie over the upper half of the ellipse makes the shoulders: the box runs from
            // y 16 to 38, so the curve starts at 16 and the flat side lies at 27.
            p.drawPie(QRectF(3 * u, 16 * u, 18 * u, 22 * u), 0, 180 * 16);
            // The white outline parts the front figure from the lighter one behind it where they
            // overlap.
            p.setPen(pen(white, 1.4));
            p.setBrush(color);
            p.drawEllipse(QPointF(22 * u, 14 * u), 4 * u, 4 * u);
            p.drawPie(QRectF(14.5 * u, 19.5 * u, 15 * u, 17 * u), 0, 180 * 16);
            break;
        case Allocate:
            // Money going to the document it pays.
            p.setPen(pen(QColor(0x4a, 0x55, 0x63), 1.4));
            p.setBrush(white);
            p.drawRect(QRectF(18 * u, 12 * u, 10.5 * u, 16 * u));
            p.setPen(pen(QColor(0x9a, 0xa5, 0xb1), 1.6));
            for (int i = 0; i < 3; ++i)
                p.drawLine(QPointF(20.5 * u, (16 + 3.5 * i) * u),
                           QPointF(26 * u, (16 + 3.5 * i) * u));
            // The coin is always gold here; the picture's colour goes to the arrow. The helper
            // leaves an empty brush, which is why the arrowhead below sets its own.
            coin(QPointF(10 * u, 10 * u), QColor(0xf2, 0xc1, 0x4e));
            p.setPen(pen(color, 3));
            p.drawPolyline(QPolygonF(
                {QPointF(10 * u, 19.5 * u), QPointF(10 * u, 24 * u), QPointF(14 * u, 24 * u)}));
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            // The point at x 18 touches the left edge of the document, so moving the page means
            // moving the arrow too.
            p.drawPolygon(QPolygonF({QPointF(13.5 * u, 19.5 * u), QPointF(18 * u, 24 * u),
                                     QPointF(13.5 * u, 28.5 * u)}));
            break;
        case Photo:
            // A framed landscape.
            p.setPen(pen(QColor(0x4a, 0x55, 0x63), 1.4));
            p.setBrush(white);
            p.drawRect(QRectF(3 * u, 6 * u, 26 * u, 20 * u));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xbf, 0xdc, 0xf5));
            p.drawRect(QRectF(5.5 * u, 8.5 * u, 21 * u, 15 * u));
            p.setBrush(QColor(0xf2, 0xc1, 0x4e));
            p.drawEllipse(QPointF(21.5 * u, 12.5 * u), 2.4 * u, 2.4 * u);
            p.setBrush(color);
            // The hills start and end at the lower corners of the sky, (5.5, 23.5) and (26.5,
            // 23.5), so they fill it from side to side without spilling onto the white frame.
            p.drawPolygon(QPolygonF({QPointF(5.5 * u, 23.5 * u), QPointF(12 * u, 13.5 * u),
                                     QPointF(17 * u, 20 * u), QPointF(20.5 * u, 16.5 * u),
                                     QPointF(26.5 * u, 23.5 * u)}));
            break;
        case Card:
            // A credit card: the stripe, the chip, the number.
            p.setPen(pen(color.darker(140), 1.2));
            p.setBrush(color);
            p.drawRoundedRect(QRectF(2.5 * u, 7 * u, 27 * u, 18 * u), 2.5 * u, 2.5 * u);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x33, 0x3b, 0x45));
            // Runs from x 3 to 29, half a unit inside the card's edges, so that the outline at the
            // sides stays visible.
            p.drawRect(QRectF(3 * u, 10.5 * u, 26 * u, 3.5 * u));
            p.setBrush(QColor(0xf2, 0xc1, 0x4e));
            p.drawRoundedRect(QRectF(6 * u, 16.5 * u, 5.5 * u, 4.5 * u), 1 * u, 1 * u);
            p.setPen(pen(white, 1.8));
            p.drawLine(QPointF(15 * u, 19 * u), QPointF(26 * u, 19 * u));
            break;
        case Coins:
            // Two currencies, one before the other.
            coin(QPointF(20.5 * u, 19.5 * u), QColor(0xc4, 0xcc, 0xd4));
            coin(QPointF(11.5 * u, 12 * u), color);
            break;
        case RateDay:
            // The day's leaf with the money sign on it.
            p.setPen(pen(QColor(0x4a, 0x55, 0x63), 1.4));
            p.setBrush(white);
            // Same measures as calendarLeaf, drawn out here because the head is a fixed red while
            // the picture's colour goes to the money sign. Calling the helper would tint the head
            // instead. A change to the leaf's outline there has to be repeated here for the two to
            // match.
            p.drawRoundedRect(QRectF(4 * u, 6 * u, 24 * u, 22 * u), 2.5 * u, 2.5 * u);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xc8, 0x3a, 0x2e));
            p.drawRoundedRect(QRectF(4 * u, 6 * u, 24 * u, 7 * u), 2.5 * u, 2.5 * u);
            p.setPen(pen(QColor(0x4a, 0x55, 0x63), 2.4));
            p.drawLine(QPointF(10 * u, 3.5 * u), QPointF(10 * u, 8.5 * u));
            p.drawLine(QPointF(22 * u, 3.5 * u), QPointF(22 * u, 8.5 * u));
            glyph(QRectF(4 * u, 13 * u, 24 * u, 15 * u), QStringLiteral("$"), color, 14);
            break;
        case Banknote:
            // A bank note: its border, the value in the middle.
            p.setPen(pen(color.darker(140), 1.2));
            p.setBrush(color);
            p.drawRect(QRectF(2 * u, 8 * u, 28 * u, 16 * u));
            p.setPen(pen(color.lighter(160), 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(4.5 * u, 10.5 * u, 23 * u, 11 * u));
            p.setPen(Qt::NoPen);
            // The lighter medallion gives the money sign its contrast; on the plain note a darker
            // shade of the same colour would hardly show.
            p.setBrush(color.lighter(160));
            p.drawEllipse(QPointF(16 * u, 16 * u), 4.5 * u, 4.5 * u);
            glyph(QRectF(11 * u, 11 * u, 10 * u, 10 * u), QStringLiteral("$"), color.darker(150),
                  8);
            break;
        case Cart:
            // A shopping cart.
            p.setPen(pen(QColor(0x33, 0x3b, 0x45), 2.2));
            p.setBrush(Qt::NoBrush);
            // One open line makes the handle, the slope and the bottom rail. The basket is painted
            // afterwards and hides the part of the slope that runs behind it.
            p.drawPolyline(QPolygonF({QPointF(2.5 * u, 5.5 * u), QPointF(6.5 * u, 5.5 * u),
                                      QPointF(10 * u, 21 * u), QPointF(25.5 * u, 21 * u)}));
            p.setPen(pen(color.darker(140), 1.2));
            p.setBrush(color);
            p.drawPolygon(QPolygonF({QPointF(7.5 * u, 9 * u), QPointF(29 * u, 9 * u),
                                     QPointF(26 * u, 18 * u), QPointF(9.5 * u, 18 * u)}));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x33, 0x3b, 0x45));
            p.drawEllipse(QPointF(11.5 * u, 26 * u), 2.5 * u, 2.5 * u);
            p.drawEllipse(QPointF(23.5 * u, 26 * u), 2.5 * u, 2.5 * u);
            break;
        case Percent:
            // A page with the percent taken.
            p.setPen(pen(QColor(0x4a, 0x55, 0x63), 1.4));
            p.setBrush(white);
            p.drawRoundedRect(QRectF(6 * u, 3 * u, 20 * u, 26 * u), 2 * u, 2 * u);
            p.setPen(pen(color, 2.8));
            p.drawLine(QPointF(21 * u, 8.5 * u), QPointF(11 * u, 23.5 * u));
            // The brush still holds the page's white, so it is emptied to leave the two circles as
            // plain rings.
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(12 * u, 10.5 * u), 2.6 * u, 2.6 * u);
            p.drawEllipse(QPointF(20 * u, 21.5 * u), 2.6 * u, 2.6 * u);
            break;
        case Box:
            // A carton seen from a corner, its tape on the lid.
            p.setPen(pen(color.darker(160), 1.2));
            p.setBrush(color.lighter(125));
            // The lid, the left face and the right face share the corner (16, 15), and
            // neighbouring faces share whole edges. Lighter, plain and darker shades of one colour
            // give the depth, so move a shared point in each face that uses it.
            p.drawPolygon(QPolygonF({QPointF(16 * u, 3 * u), QPointF(28.5 * u, 9 * u),
                                     QPointF(16 * u, 15 * u), QPointF(3.5 * u, 9 * u)}));
            p.setBrush(color);
            p.drawPolygon(QPolygonF({QPointF(3.5 * u, 9 * u), QPointF(16 * u, 15 * u),
                                     QPointF(16 * u, 29 * u), QPointF(3.5 * u, 23 * u)}));
            p.setBrush(color.darker(125));
            p.drawPolygon(QPolygonF({QPointF(16 * u, 15 * u), QPointF(28.5 * u, 9 * u),
                                     QPointF(28.5 * u, 23 * u), QPointF(16 * u, 29 * u)}));
            p.setPen(pen(QColor(0xf3, 0xd9, 0xb1), 2.2));
            // The tape crosses the lid from near the middle of its back left edge to near the
            // middle of its front right edge.
            p.drawLine(QPointF(9.5 * u, 6 * u), QPointF(22 * u, 12 * u));
            break;
        case Import:
            // Down into the tray.
            p.setPen(pen(QColor(0x4a, 0x55, 0x63), 3));
            p.setBrush(Qt::NoBrush);
            // Left open at the top, since a polyline does not join its last point to its first;
            // the arrow comes down through that opening.
            p.drawPolyline(QPolygonF({QPointF(4 * u, 18 * u), QPointF(4 * u, 27 * u),
                                      QPointF(28 * u, 27 * u), QPointF(28 * u, 18 * u)}));
            p.setPen(pen(color, 4));
            // The shaft stops at y 14, and its round cap reaches 16, hidden under the head, which
            // spans 12.5 to 21.5.
            p.drawLine(QPointF(16 * u, 3.5 * u), QPointF(16 * u, 14 * u));
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawPolygon(QPolygonF(
                {QPointF(9 * u, 12.5 * u), QPointF(23 * u, 12.5 * u), QPointF(16 * u, 21.5 * u)}));
            break;
        case IdCard:
            // The customer's card: its portrait and its lines.
            p.setPen(pen(color.darker(130), 1.4));
            p.setBrush(white);
            p.drawRoundedRect(QRectF(2.5 * u, 6 * u, 27 * u, 20 * u), 2.5 * u, 2.5 * u);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawRoundedRect(QRectF(2.5 * u, 6 * u, 27 * u, 5 * u), 2.5 * u, 2.5 * u);
            p.setBrush(color.lighter(140));
            p.drawEllipse(QPointF(10 * u, 15.5 * u), 3 * u, 3 * u);
            // The upper half of a 10 unit circle: shoulders that rise to y 19 and end flat at 24,
            // just inside the card.
            p.drawPie(QRectF(5 * u, 19 * u, 10 * u, 10 * u), 0, 180 * 16);
            p.setPen(pen(QColor(0x9a, 0xa5, 0xb1), 1.8));
            // Lines at y 15, 18.5 and 22; the last stops at x 23 instead of 26.5, like the end of
            // a text.
            for (int i = 0; i < 3; ++i)
                p.drawLine(QPointF(17.5 * u, (15 + 3.5 * i) * u),
                           QPointF((i == 2 ? 23 : 26.5) * u, (15 + 3.5 * i) * u));
            break;
        case Folder:
            // A folder: its tab behind, its front a shade lighter.
            p.setPen(pen(color.darker(150), 1.2));
            p.setBrush(color.darker(115));
            // The notch from (12, 6.5) to (14.5, 9.5) forms the tab. This back panel is darker and
            // is drawn first, so it shows above the front one.
            p.drawPolygon(QPolygonF({QPointF(3 * u, 6.5 * u), QPointF(12 * u, 6.5 * u),
                                     QPointF(14.5 * u, 9.5 * u), QPointF(29 * u, 9.5 * u),
                                     QPointF(29 * u, 26.5 * u), QPointF(3 * u, 26.5 * u)}));
            p.setBrush(color);
            // The upper edge is shifted to the right of the lower one, out to x 31 against 29, so
            // the front seems to lean open.
            p.drawPolygon(QPolygonF({QPointF(3 * u, 26.5 * u), QPointF(5.5 * u, 13 * u),
                                     QPointF(31 * u, 13 * u), QPointF(29 * u, 26.5 * u)}));
            break;
        case Copy:
            // A page and its copy.
            p.setPen(pen(QColor(0x4a, 0x55, 0x63), 1.4));
            p.setBrush(QColor(0xe6, 0xea, 0xee));
            p.drawRoundedRect(QRectF(4 * u, 3 * u, 15 * u, 19 * u), 1.5 * u, 1.5 * u);
            p.setPen(pen(color.darker(130), 1.4));
            p.setBrush(white);
            // The front page is filled, not just outlined, so that it hides the part of the grey
            // page it covers.
            p.drawRoundedRect(QRectF(12 * u, 9.5 * u, 15 * u, 19.5 * u), 1.5 * u, 1.5 * u);
            p.setPen(pen(color, 1.8));
            for (int i = 0; i < 4; ++i)
                p.drawLine(QPointF(15 * u, (14 + 3.5 * i) * u),
                           QPointF((i == 3 ? 20 : 24) * u, (14 + 3.5 * i) * u));
            break;
        case KeyShape:
            // A key: the bow with its hole, the shaft, the bit.
            p.setPen(pen(color.darker(140), 1.2));
            p.setBrush(color);
            p.drawEllipse(QPointF(9.5 * u, 16 * u), 7 * u, 7 * u);
            // The shaft starts at x 15.5, inside the bow that reaches 16.5, so the outlines of
            // both cross where they join.
            p.drawRect(QRectF(15.5 * u, 14 * u, 14 * u, 4 * u));
            p.drawRect(QRectF(21.5 * u, 17.5 * u, 3 * u, 5 * u));
            p.drawRect(QRectF(26.5 * u, 17.5 * u, 3 * u, 4 * u));
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            // Patches that joint without a pen, so bow and shaft look like one piece. It spans y
            // 14.7 to 17.3, which just spares the shaft's own outlines at 14 and 18, each 0.6
            // thick on the inner side.
            p.drawRect(QRectF(15 * u, 14.7 * u, 3 * u, 2.6 * u));
            p.setBrush(white);
            p.drawEllipse(QPointF(7.5 * u, 16 * u), 2.5 * u, 2.5 * u);
            break;
        case Star: {
            QPolygonF star;
            // Ten corners, 36 degrees apart, alternate between the outer radius 13.5 and the inner
            // 5.6. Since y grows downwards, -90 degrees is straight up: the first corner is (16,
            // 3.5), the second, at -54 degrees, about (19.3, 12.5).
            for (int i = 0; i < 10; ++i) {
                const qreal r = (i % 2 ? 5.6 : 13.5) * u;
                const qreal a = qDegreesToRadians(qreal(-90 + 36 * i));
                // The radius already includes u, so only the centre is scaled here. The centre
                // sits at y 17 because a five-pointed star reaches further up than down: it spans
                // 3.5 to about 27.9, nearly even on the grid.
                star << QPointF(16 * u + r * std::cos(a), 17 * u + r * std::sin(a));
            }
            p.setPen(pen(color.darker(150), 1.4));
            p.setBrush(color);
            p.drawPolygon(star);
            break;
        }
        case Lock:
            // A padlock: the shackle, the body, the keyhole.
            p.setPen(pen(color, 3.2));
            p.setBrush(Qt::NoBrush);
            // The upper half of an ellipse whose middle is at y 10.5, which is where the two
            // straight legs take over.
            p.drawArc(QRectF(9.5 * u, 3.5 * u, 13 * u, 14 * u), 0, 180 * 16);
            p.drawLine(QPointF(9.5 * u, 10.5 * u), QPointF(9.5 * u, 15 * u));
            p.drawLine(QPointF(22.5 * u, 10.5 * u), QPointF(22.5 * u, 15 * u));
            p.setPen(pen(QColor(0xa0, 0x78, 0x12), 1.2));
            p.setBrush(QColor(0xf2, 0xc1, 0x4e));
            // Painted after the shackle to cover the ends of its legs, which run on to y 15 while
            // the body begins at 14. Its gold is fixed; the picture's colour is that of the
            // shackle.
            p.drawRoundedRect(QRectF(5 * u, 14 * u, 22 * u, 15 * u), 2.5 * u, 2.5 * u);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x33, 0x3b, 0x45));
            p.drawEllipse(QPointF(16 * u, 20 * u), 2.3 * u, 2.3 * u);
            p.drawRect(QRectF(15 * u, 20.5 * u, 2 * u, 5 * u));
            break;
        case Funnel:
            // The selection: a funnel.
            p.setPen(pen(color.darker(140), 1.2));
            p.setBrush(color);
            // The spout is cut at a slant, y 26 on the right and 29 on the left. The points go
            // round the outline in order, as a filled polygon needs.
            p.drawPolygon(QPolygonF({QPointF(3.5 * u, 5 * u), QPointF(28.5 * u, 5 * u),
                                     QPointF(19 * u, 16.5 * u), QPointF(19 * u, 26 * u),
                                     QPointF(13 * u, 29 * u), QPointF(13 * u, 16.5 * u)}));
            p.setPen(pen(color.lighter(160), 1.6));
            p.drawLine(QPointF(8 * u, 8 * u), QPointF(24 * u, 8 * u));
            break;
        case CashSheet:
            // The day's cash sheet: a ruled page with its two columns and
            // a coin at its foot.
            p.setPen(pen(QColor(0x4a, 0x55, 0x63), 1.4));
            p.setBrush(white);
            p.drawRect(QRectF(4 * u, 2.5 * u, 19 * u, 25 * u));
            p.setPen(pen(QColor(0x9a, 0xa5, 0xb1), 1.1));
            for (int i = 0; i < 5; ++i)
                p.drawLine(QPointF(7 * u, (8 + 3.5 * i) * u), QPointF(20 * u, (8 + 3.5 * i) * u));
            p.drawLine(QPointF(14 * u, 6 * u), QPointF(14 * u, 23 * u));
            p.setPen(pen(color, 2));
            p.drawLine(QPointF(7 * u, 5.5 * u), QPointF(20 * u, 5.5 * u));
            // Drawn last, so that the coin covers the lower right corner of the page: it spans 15
            // to 30 both ways and the page ends at (23, 27.5).
            coin(QPointF(22.5 * u, 22.5 * u), color);
            break;
        // Reached by Letter and by a number without a case, so an unknown shape still gives a
        // visible tile instead of an empty picture.
        default: {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawRoundedRect(disc, 6 * u, 6 * u);
            QFont f;
            f.setPixelSize(int(17 * u));
            f.setBold(true);
            p.setFont(f);
            p.setPen(white);
            // Upper-cased here, so callers may pass the letter as it stands in the name: "xyz"
            // shows an X.
            p.drawText(disc, Qt::AlignCenter, QString(letter.toUpper()));
            break;
        }
    }
}

}  // namespace

// Needs a running GUI application, as QPixmap does. Nothing is cached here: each call paints a new
// picture.
QPixmap drawnPicture(const QString& picture, int size) {
    QPixmap pm(size, size);
    // A new pixmap holds undefined pixels, and the shapes leave parts of the square bare, so it
    // must be cleared before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Keeps what comes before the first dot, in lower case: "Cerrar.bmp" gives "cerrar", and a
    // name without a dot is kept whole. pictureIcon builds its key in the same way, and the two
    // must stay alike or a name could find its theme icon and miss its drawing.
    const QString key = picture.toLower().section(QLatin1Char('.'), 0, 0);
    auto it = pictures().find(key);
    if (it != pictures().end())
        drawShape(p, it->second.shape, it->second.color, size, QChar());
    else
        drawShape(p, Letter, QColor(0x5b, 0x67, 0x75), size,
                  picture.isEmpty() ? QLatin1Char('?') : picture.at(0));
    return pm;
}

QIcon pictureIcon(const QString& picture) {
    // Keeps each answer for the rest of the run, whether it came from the theme or was drawn.
    // There is no lock around it, so call this on the GUI thread, which the pixmaps require as
    // well.
    static std::map<QString, QIcon> cache;
    const QString key = picture.toLower().section(QLatin1Char('.'), 0, 0);
    auto c = cache.find(key);
    // QIcon shares its data between copies, so returning it by value is cheap.
    if (c != cache.end()) return c->second;
    QIcon icon;
    auto it = pictures().find(key);
    // A name outside the table skips the theme and leaves the icon null, which sends it to the
    // drawing below along with the names that the theme lacks.
    if (it != pictures().end()) icon = QIcon::fromTheme(QString::fromUtf8(it->second.theme));
    if (icon.isNull()) {
        // Painted afresh at five sizes, not once and scaled, so lines and signs suit each size and
        // QIcon can pick the nearest one.
        for (int s : {16, 24, 32, 48, 64}) icon.addPixmap(drawnPicture(picture, s));
    }
    cache[key] = icon;
    return icon;
}

}  // namespace vuk::ui
