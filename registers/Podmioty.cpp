#include "Podmioty.h"

#include "QelClientDataSet.h"
#include "QelText.h"
#include "RegisterSupport.h"

namespace qel {

namespace {

std::string Describe(TQelClientDataSet& query, const std::string& sql, std::int64_t key)
{
    if (key <= 0)
        return {};
    query.Close();
    query.CommandText = sql;
    query.Params = {Variant(key)};
    const TQelTranslateMode mode = query.QelTranslateMode;
    query.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    std::string out;
    try {
        query.Open();
        if (!query.IsEmpty()) {
            auto text = [&](const char* name) { return Trim(query.FieldByName(name).AsString()); };
            std::string kod = text("ADRKODPOCZTOWY");
            if (kod == "-")
                kod.clear();
            std::string adres =
                JoinNonEmpty({kod, text("ADRMIEJSCOWOSC"), JoinNonEmpty({text("ADRULICA"), text("ADRDOM")}, " ")}, " ");
            if (const std::string lokal = text("ADRLOKAL"); !lokal.empty())
                adres += (adres.empty() ? "m. " : " m. ") + lokal;
            out = JoinNonEmpty({text("NAZWA"), adres}, ", ");
        }
    } catch (...) {
        query.Close();
        query.QelTranslateMode = mode;
        throw;
    }
    query.Close();
    query.QelTranslateMode = mode;
    return out;
}

} // namespace

std::string NazwaIAdresFirmyWZapytaniu(TQelClientDataSet& query, std::int64_t firma)
{
    return Describe(query,
                    "SELECT NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL FROM FIRMY "
                    "WHERE KLUCZ = ?",
                    firma);
}

std::string NazwaIAdresPodmiotuFinansowego(TQelClientDataSet& query, std::int64_t podmiot)
{
    return Describe(query,
                    "SELECT F.NAZWA, F.ADRKODPOCZTOWY, F.ADRMIEJSCOWOSC, F.ADRULICA, F.ADRDOM, F.ADRLOKAL "
                    "FROM PODMIOTY_FINANSOWE P JOIN FIRMY F ON F.KLUCZ = P.FIRMA WHERE P.KLUCZ = ?",
                    podmiot);
}

} // namespace qel
