#include "framework/core/indicators.h"

namespace vuk {

const std::vector<std::pair<int, QString>>& invoicingIndicators() {
    static const std::vector<std::pair<int, QString>> list = [] {
        std::vector<std::pair<int, QString>> l;
        for (const auto& [v, t] : std::initializer_list<std::pair<int, const char*>>{
                 {1, "Exento de IVA"},
                 {2, "Gravado a Tasa Mínima"},
                 {3, "Gravado a Tasa Básica"},
                 {4, "Gravado a Otra Tasa"},
                 {5, "Entrega Gratuita"},
                 {6, "Producto o servicio no Facturable"},
                 {7, "No Facturable Negativo"},
                 {8, "Negativo para Remitos"},
                 {9, "Negativo para Resguardos"},
                 {10, "Exportación y Asimiladas"},
                 {11, "Impuesto Percibido"},
                 {12, "Iva en Suspenso"},
                 {0, "sin definir"}})
            l.emplace_back(v, QString::fromUtf8(t));
        return l;
    }();
    return list;
}

QString invoicingIndicatorText(int value) {
    for (const auto& [v, t] : invoicingIndicators())
        if (v == value) return t;
    return QString();
}

}  // namespace vuk
