#include "OpisyMedyczne.h"

#include "QelClientDataSet.h"
#include "QelFields.h"
#include "QelParamList.h"
#include "QelText.h"

#include <vector>

namespace qel {

namespace {

bool LatinOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string Text(TQelFields& pola, const std::string& name)
{
    TQelField* f = pola.FindField(name);
    return f ? f->AsString() : std::string();
}

std::string Part(const std::string& text, std::size_t from, std::size_t count)
{
    return from < text.size() ? text.substr(from, count) : std::string();
}

} // namespace

bool PustyKodChoroby(const std::string& kod)
{
    const std::string t = Trim(kod);
    return t.empty() || t == ".";
}

std::string OpisICD10(TQelClientDataSet& query, const std::string& kod)
{
    if (Trim(kod).empty())
        return {};
    const std::string kategoria = Trim(Part(kod, 0, 3));
    const std::string rozszerzenie = Trim(Part(kod, 4, 2));
    // The category row has no extension (null or empty).
    DataSetField* f = query.QuickExecSQL(
        "SELECT FIRST 1 ODNOSNIK, ETYKIETA FROM ICD_10 WHERE KOD = ? AND COALESCE(TRIM(KOD4), '') = ?", "ETYKIETA",
        {Variant(kategoria), Variant(rozszerzenie)});
    std::string out;
    if (f && !query.IsEmpty())
        out = Trim(query.FieldByName("ODNOSNIK").AsString()) + f->AsString();
    query.Close();
    return out;
}

void WyliczOpisICD10(TQelClientDataSet& query, TQelFields& pola, const std::string& poleKodu,
                     const std::string& poleOpisu)
{
    TQelField* kod = pola.FindField(poleKodu);
    TQelField* opis = pola.FindField(poleOpisu);
    if (!kod || !opis || !pola.CanCalculate(poleOpisu))
        return;
    opis->SetAsString(OpisICD10(query, kod->AsString()));
}

void WyliczOpisyRozpoznan(TQelClientDataSet& query, TQelFields& pola)
{
    WyliczOpisICD10(query, pola, "CHOROBAZAS1", "OpisChZas1");
    WyliczOpisICD10(query, pola, "CHOROBAWSP1", "OpisChWsp1");
    const TQelParamList* state = pola.QelDataSetCustomState();
    if (state && state->ReadAsBoolean("CALCULATE", "MOBILE", false))
        return;
    for (const char* n : {"2", "3"})
        WyliczOpisICD10(query, pola, std::string("CHOROBAZAS") + n, std::string("OpisChZas") + n);
    for (const char* n : {"2", "3", "4", "5"})
        WyliczOpisICD10(query, pola, std::string("CHOROBAWSP") + n, std::string("OpisChWsp") + n);
    for (const char* n : {"1", "2", "3"})
        WyliczOpisICD10(query, pola, std::string("PRZZGONU") + n, std::string("OpisPRZZGONU") + n);
    WyliczOpisICD10(query, pola, "PRZZGONUSEK", "OpisPRZZGONUSEK");
}

void WyliczOpisProcedury(TQelClientDataSet& query, TQelFields& pola, const std::string& poleKodu,
                         const std::string& poleOpisu)
{
    TQelField* opis = pola.FindField(poleOpisu);
    if (!opis || !pola.CanCalculate(poleOpisu))
        return;
    const std::string kod = Text(pola, poleKodu);
    if (PustyKodChoroby(kod)) {
        opis->Clear();
        return;
    }
    DataSetField* f = query.QuickExecSQL("SELECT FIRST 1 NAZWA FROM PROCEDURY WHERE MKPM = ?", "NAZWA",
                                         {Variant(kod)});
    opis->SetAsString(f && !query.IsEmpty() ? f->AsString() : std::string());
    query.Close();
}

std::string OpisSpecjalnosciLekarza(TQelClientDataSet& lekarz, const TQelParamList* parametry)
{
    auto field = [&](const char* name) {
        DataSetField* f = lekarz.FindField(name);
        return f ? Trim(f->AsString()) : std::string();
    };
    auto look = [&](const char* section, const std::string& key) {
        if (key.empty() || !parametry)
            return std::string();
        return parametry->ReadAsString(section, key, "");
    };
    return JoinStrings({look("SpecjalnosciLekarskie", field("Spec1")), look("SpecjalnosciLekarskie", field("Spec2")),
                        look("WykazSpecjalnosci", field("GrupaSpec")), field("Specjalnosc")},
                       ", ");
}

std::string KodBadaniaLab(const std::string& kodProcedury)
{
    const std::string kod = Trim(kodProcedury);
    std::size_t i = kod.find('.');
    if (i == std::string::npos)
        i = kod.find(' ');
    if (i != std::string::npos) {
        ++i;
    } else {
        int seen = 0;
        for (i = 0; i < kod.size() && seen < 3; ++i)
            if (LatinOrDigit(kod[i]))
                ++seen;
        if (seen < 3)
            return {};
    }
    while (i < kod.size() && !LatinOrDigit(kod[i]))
        ++i;
    std::size_t end = i;
    while (end < kod.size() && LatinOrDigit(kod[end]))
        ++end;
    return kod.substr(i, end - i);
}

} // namespace qel
