/*
 * Builds display names and addresses from a dataset's current row or from a field set, looks up a
 * subject's name by type letter and key, and fills calculated fields from a query. Both kinds of
 * source are wrapped in a Reader, so Name, Street and Address hold the text rules once. The prefix
 * picks the group of address columns: ADR, MSZ or KOR.
 */
#include "PodmiotyNazwy.h"

#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelFields.h"
#include "QelText.h"

#include <functional>
#include <initializer_list>

namespace qel {

namespace {

// Reads one field's trimmed text, empty when there is no such field.
using Reader = std::function<std::string(const std::string&)>;

// The lambda keeps a reference to the field set, so a Reader must not outlive it; here each one
// serves a single call.
Reader FromFields(TQelFields& pola)
{
    return [&pola](const std::string& name) { return TekstPolaZPol(pola, name); };
}

Reader FromDataSet(TQelClientDataSet& dataSet)
{
    return [&dataSet](const std::string& name) { return TekstPola(dataSet, name); };
}

std::string Street(const Reader& text, const std::string& prefix)
{
    std::string s = JoinStrings({text(prefix + "ULICA"), text(prefix + "DOM")}, " ");
    const std::string lokal = text(prefix + "LOKAL");
    // The " m. " needs something before it: street "Lipowa", house "5" and flat "3" give "Lipowa 5
    // m. 3", while a flat alone gives just "3".
    if (!lokal.empty())
        s += (s.empty() ? "" : " m. ") + lokal;
    return s;
}

std::string Address(const Reader& text, const std::string& prefix)
{
    std::string kod = text(prefix + "KODPOCZTOWY");
    if (kod == "-")
        kod.clear();
    return JoinStrings({kod, text(prefix + "MIEJSCOWOSC"), Street(text, prefix)}, " ");
}

std::string Name(const Reader& text)
{
    // Plain concatenation, unlike the joins above, keeps the blank when a part is missing: "Nowak"
    // without a first name gives "Nowak ", and two empty fields give one blank.
    return text("NAZWISKO") + " " + text("IMIE");
}

} // namespace

std::string TekstPola(TQelClientDataSet& dataSet, const std::string& pole)
{
    DataSetField* f = dataSet.FindField(pole);
    return f ? Trim(TranslateDOS852(f->AsString(), false)) : std::string();
}

std::string TekstPolaZPol(TQelFields& pola, const std::string& pole)
{
    TQelField* f = pola.FindField(pole);
    return f ? Trim(f->AsString()) : std::string();
}

std::string NazwiskoImie(TQelClientDataSet& dataSet)
{
    return Name(FromDataSet(dataSet));
}

std::string UlicaDomLokal(TQelClientDataSet& dataSet)
{
    return Street(FromDataSet(dataSet), "ADR");
}

std::string Adres(TQelClientDataSet& dataSet)
{
    return Address(FromDataSet(dataSet), "ADR");
}

std::string NazwiskoImieAdres(TQelClientDataSet& dataSet)
{
    return JoinStrings({NazwiskoImie(dataSet), Adres(dataSet)}, ", ");
}

std::string NazwiskoImieZPol(TQelFields& pola)
{
    return Name(FromFields(pola));
}

std::string AdresZPol(TQelFields& pola)
{
    return Address(FromFields(pola), "ADR");
}

std::string NazwiskoImieAdresZPol(TQelFields& pola)
{
    return JoinStrings({NazwiskoImieZPol(pola), AdresZPol(pola)}, ", ");
}

std::string UlicaDomLokalZPol(TQelFields& pola)
{
    return Street(FromFields(pola), "ADR");
}

std::string UlicaDomLokalZamieszkaniaZPol(TQelFields& pola)
{
    return Street(FromFields(pola), "MSZ");
}

std::string UlicaDomLokalKorespondencyjnyZPol(TQelFields& pola)
{
    return Street(FromFields(pola), "KOR");
}

std::string AdresZamieszkaniaZPol(TQelFields& pola)
{
    // The town alone decides: a street or postal code without MSZMIEJSCOWOSC still yields empty
    // text. AdresZPol has no such test and returns whatever parts it finds.
    return TekstPolaZPol(pola, "MSZMIEJSCOWOSC").empty() ? std::string() : Address(FromFields(pola), "MSZ");
}

std::string AdresKorespondencyjnyZPol(TQelFields& pola)
{
    return TekstPolaZPol(pola, "KORMIEJSCOWOSC").empty() ? std::string() : Address(FromFields(pola), "KOR");
}

std::string NazwaPodmiotuWZapytaniu(TQelClientDataSet& query, const std::string& typ, std::int64_t klucz)
{
    // Leaves before the query is touched, so whatever the caller had open in it stays open; an
    // unknown type letter below does the same.
    if (klucz <= 0)
        return {};
    // Tables and columns are fixed by the type letter; only the key is a value.
    const char* sql = nullptr;
    // Letters are matched after trimming and upper-casing, so " k" selects the firm statement as
    // "K" does.
    const std::string t = UpperCase(Trim(typ));
    if (t == "K")
        sql = "SELECT TRIM(NAZWA) AS OPIS FROM FIRMY WHERE KLUCZ = ?";
    else if (t == "C")
        sql = "SELECT TRIM(COALESCE(NAZWISKO, '')) || ' ' || TRIM(COALESCE(IMIE, '')) AS OPIS FROM PACJENCI "
              "WHERE KLUCZ = ?";
    else if (t == "P")
        sql = "SELECT TRIM(COALESCE(NAZWISKO, '')) || ' ' || TRIM(COALESCE(IMIE, '')) AS OPIS FROM OSOBY "
              "WHERE KLUCZ = ?";
    else if (t == "M")
        sql = "SELECT TRIM(NAZWA) AS OPIS FROM ZAKLADY WHERE KLUCZ = ?";
    else if (t == "R")
        sql = "SELECT TRIM(COALESCE(S.NR_INWENT, '')) || ' : ' || TRIM(COALESCE(I.NAZWA, '')) AS OPIS "
              "FROM SRODKITRWALE S, INDEKS I WHERE S.KLUCZ = ? AND I.KLUCZ = S.SRODEK";
    if (!sql)
        return {};
    // The translation mode belongs to the caller. It is switched before the statement runs and put
    // back on both ways out, since a changed mode would affect the caller's later reads.
    const TQelTranslateMode mode = query.QelTranslateMode;
    query.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    std::string out;
    try {
        // The text is copied into out while the query is open, because f points to a field of that
        // query.
        DataSetField* f = query.QuickExecSQL(sql, "OPIS", {Variant(klucz)});
        // Trimmed in the statement: a person's name keeps its blank when
        // the first name is empty.
        out = f ? f->AsString() : std::string();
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
    // Without a current row nothing is written, so the calculated fields keep their earlier values
    // instead of being cleared.
    if (!query.Active() || query.IsEmpty())
        return;
    for (int i = 0; i < pola.Count(); ++i) {
        TQelField& target = pola.RField(i);
        // Stored fields are skipped, so a query column that happens to share a name, such as
        // KLUCZ, cannot overwrite the record's own data.
        if (target.FieldKind() != TFieldKind::fkCalculated && target.FieldKind() != TFieldKind::fkInternalCalc)
            continue;
        if (DataSetField* source = query.FindField(target.FieldName()))
            target.SetAsVariant(source->Value());
    }
}

} // namespace qel
