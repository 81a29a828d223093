#include "PodmiotyNazwy.h"

#include "QelClientDataSet.h"
#include "QelFields.h"
#include "QelText.h"

#include <initializer_list>

namespace qel {

namespace {

std::string Text(TQelFields& pola, const std::string& name)
{
    TQelField* f = pola.FindField(name);
    return f ? Trim(f->AsString()) : std::string();
}

std::string Joined(std::initializer_list<std::string> parts, const std::string& separator)
{
    std::string out;
    for (const std::string& p : parts) {
        const std::string t = Trim(p);
        if (t.empty())
            continue;
        if (!out.empty())
            out += separator;
        out += t;
    }
    return out;
}

std::string Street(TQelFields& pola, const std::string& prefix)
{
    std::string s = Joined({Text(pola, prefix + "ULICA"), Text(pola, prefix + "DOM")}, " ");
    const std::string lokal = Text(pola, prefix + "LOKAL");
    if (!lokal.empty())
        s += (s.empty() ? "" : " m. ") + lokal;
    return s;
}

std::string Address(TQelFields& pola, const std::string& prefix)
{
    std::string kod = Text(pola, prefix + "KODPOCZTOWY");
    if (kod == "-")
        kod.clear();
    return Joined({kod, Text(pola, prefix + "MIEJSCOWOSC"), Street(pola, prefix)}, " ");
}

} // namespace

std::string NazwiskoImie(TQelClientDataSet& dataSet)
{
    DataSetField* nazwisko = dataSet.FindField("NAZWISKO");
    DataSetField* imie = dataSet.FindField("IMIE");
    return (nazwisko ? Trim(nazwisko->AsString()) : std::string()) + " " +
           (imie ? Trim(imie->AsString()) : std::string());
}

std::string NazwiskoImieZPol(TQelFields& pola)
{
    return Text(pola, "NAZWISKO") + " " + Text(pola, "IMIE");
}

std::string AdresZPol(TQelFields& pola)
{
    return Address(pola, "ADR");
}

std::string NazwiskoImieAdresZPol(TQelFields& pola)
{
    return Joined({NazwiskoImieZPol(pola), AdresZPol(pola)}, ", ");
}

std::string UlicaDomLokalZPol(TQelFields& pola)
{
    return Street(pola, "ADR");
}

std::string AdresZamieszkaniaZPol(TQelFields& pola)
{
    return Text(pola, "MSZMIEJSCOWOSC").empty() ? std::string() : Address(pola, "MSZ");
}

std::string AdresKorespondencyjnyZPol(TQelFields& pola)
{
    return Text(pola, "KORMIEJSCOWOSC").empty() ? std::string() : Address(pola, "KOR");
}

std::string NazwaPodmiotuWZapytaniu(TQelClientDataSet& query, const std::string& typ, std::int64_t klucz)
{
    if (klucz <= 0)
        return {};
    // Tables and columns are fixed by the type letter; only the key is a value.
    const char* sql = nullptr;
    const std::string t = UpperCase(Trim(typ));
    if (t == "K")
        sql = "SELECT NAZWA AS OPIS FROM FIRMY WHERE KLUCZ = ?";
    else if (t == "C")
        sql = "SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) AS OPIS FROM PACJENCI WHERE KLUCZ = ?";
    else if (t == "P")
        sql = "SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) AS OPIS FROM OSOBY WHERE KLUCZ = ?";
    else if (t == "M")
        sql = "SELECT NAZWA AS OPIS FROM ZAKLADY WHERE KLUCZ = ?";
    if (!sql)
        return {};
    const TQelTranslateMode mode = query.QelTranslateMode;
    query.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    std::string out;
    try {
        DataSetField* f = query.QuickExecSQL(sql, "OPIS", {Variant(klucz)});
        out = f ? Trim(f->AsString()) : std::string();
    } catch (...) {
        query.Close();
        query.QelTranslateMode = mode;
        throw;
    }
    query.Close();
    query.QelTranslateMode = mode;
    return out;
}

void WypelnijPolaObliczane(TQelClientDataSet& query, TQelFields& pola)
{
    if (!query.Active() || query.IsEmpty())
        return;
    for (int i = 0; i < pola.Count(); ++i) {
        TQelField& target = pola.RField(i);
        if (target.FieldKind() != TFieldKind::fkCalculated && target.FieldKind() != TFieldKind::fkInternalCalc)
            continue;
        if (DataSetField* source = query.FindField(target.FieldName()))
            target.SetAsVariant(source->Value());
    }
}

} // namespace qel
