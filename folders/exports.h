#pragma once
// Export folders as business operations: confirming the shipment, closing,
// assigning cost and refund to the products of the folder's order. Each
// writer is one transaction that reads the folder again under lock and
// tests the console's own rule on the row it finds; each change is audited.

#include <QString>
#include <QStringList>
#include <vector>

#include "values/values.h"

namespace vuk::data {
class Database;
}

namespace vuk::folders {

inline constexpr const char* kNotShippable = "Los productos de la carpeta ya han sido embarcados";
inline constexpr const char* kNotClosable = "La carpeta no fue embarcada o ya ha sido cerrada";
inline constexpr const char* kNotShipped = "La carpeta de exportación debe estar embarcada";
inline constexpr const char* kShipped = "No puede estar embarcada";
inline constexpr const char* kExportHasOrder = "La carpeta seleccionada ya tiene un PEDI asociado";
inline constexpr const char* kOnlyExport = "Solo Carpetas de Exportación";

// One product of an export folder as CEXPRO keeps it, in pesos.
struct ExportProduct {
    Num prod = Num::fromRaw(0, 0);
    Num qty = Num::fromRaw(0, 4);
    Num sales = Num::fromRaw(0, 2);
    Num cost = Num::fromRaw(0, 2);
    Num refund = Num::fromRaw(0, 2);
};

// The folder's products from its order's lines, in product order, with the
// sales amount of each; empty with *error naming why (no order lines).
std::vector<ExportProduct> orderProducts(data::Database& db, const QString& tipo, int nro,
                                         QString* error);

// A total spread over amounts in proportion, each part to the cent, the
// remainder on the last so the parts add up to the total.
std::vector<Num> spread(const Num& total, const std::vector<Num>& amounts);

// The cost to assign: the folder's confirmed purchase documents dated on or
// before `day`, in pesos at the rate in force on `day`. *counted lists the
// documents ("FC 15: 100.00 x 1"); false with *error naming the currency
// without a rate.
bool folderCost(data::Database& db, const QString& tipo, int nro, const Date& day, Num* cost,
                QStringList* counted, QString* error);

// The assignment the cost writer would make, without writing.
bool costAssignment(data::Database& db, const QString& tipo, int nro, const Date& day,
                    std::vector<ExportProduct>* out, QString* error);

// Status 0 to 1; CarpFch2 becomes `day` when empty.
bool confirmShipment(data::Database& db, const QString& tipo, int nro, const Date& day, int user,
                     QString* error);
// Status 1 to 2 with the closing day.
bool closeExport(data::Database& db, const QString& tipo, int nro, const Date& day, int user,
                 QString* error);
// Replaces the folder's cost assignment (refunds kept) on a shipped folder.
bool assignCost(data::Database& db, const QString& tipo, int nro, const Date& day, int user,
                QString* error);
// Replaces each product's refund: its sales amount x percent, to the cent.
bool assignRefund(data::Database& db, const QString& tipo, int nro, const Num& percent, int user,
                  QString* error);

// What CEXPRO holds for the folder, in product order.
std::vector<ExportProduct> storedProducts(data::Database& db, const QString& tipo, int nro);

// The folder's result: sales - cost + refund over its stored products.
struct ExportResult {
    Num sales = Num::fromRaw(0, 2);
    Num cost = Num::fromRaw(0, 2);
    Num refund = Num::fromRaw(0, 2);
    Num result() const { return sales - cost + refund; }
};
ExportResult exportResult(data::Database& db, const QString& tipo, int nro);

}  // namespace vuk::folders
