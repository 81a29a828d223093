/*
 * Finds the registers a user may pick in the document look-up and decides which grid columns suit
 * a document type. The register list is read first, then each entry is checked against the stored
 * rights on the same query object, with an administrator passing unchecked. The columns need no
 * database: the type text alone switches them on or off.
 */
#include "WyborDokumentu.h"

#include "QelSalda.h"
#include "QelText.h"
#include "ZapytanieSlownika.h"

namespace qel {

std::string WartoscPrawaUzytkownika(ZapytanieSlownika& q, int osoba, const char* zakladka, const std::string& prawo)
{
    std::string wartosc;
    q.Wiersze("SELECT Wartosc FROM Prawa_uzytkownikow WHERE osoba = ? AND kto = 'O' AND zakladka = ? AND prawo = ?",
              {Variant(static_cast<std::int64_t>(osoba)), Variant(std::string(zakladka)), Variant(prawo)},
              [&](TQelClientDataSet& r) {
                  // Later rows can only fill a value that is still empty, so the first non-blank
                  // row wins.
                  if (wartosc.empty())
                      wartosc = Trim(r.Fields(0).AsString());
              });
    return wartosc;
}

namespace {

// No row or a blank value refuses, as does "NOT" in either case; whatever else is stored grants.
bool Przyznane(const std::string& wartosc) { return !wartosc.empty() && UpperCase(wartosc) != "NOT"; }

} // namespace

std::vector<std::string> RejestryWyboruDokumentu(const WarunkiRejestrowWyboru& w, TQelClientDataSet* Query)
{
    ZapytanieSlownika q(Query, "RejestryWyboruDokumentu");
    struct Rejestr {
        std::int64_t klucz;
        std::string nazwa;
    };
    // Collected before the rights are read, because those run on the same q and would otherwise
    // start inside its row callback.
    std::vector<Rejestr> rejestry;
    q.Wiersze("SELECT Klucz, Nazwa FROM DefinicjeDokKsiegowych WHERE " + WarunekPodmiotuFinansowego(w.Podmiot) +
                  " AND typ = ? AND rok = ?" + (w.TylkoZaliczkowe ? " AND Podrodzaj = 'ZAL'" : "") +
                  " ORDER BY Nazwa",
              {Variant(w.Typ), Variant(static_cast<std::int64_t>(w.Rok))}, [&](TQelClientDataSet& r) {
                  rejestry.push_back({r.Fields(0).AsInteger(), Trim(r.Fields(1).AsString())});
              });
    std::vector<std::string> linie;
    for (const Rejestr& r : rejestry) {
        const std::string klucz = std::to_string(r.klucz);
        // The second right is asked only when the first does not grant, so "NOT" under REJESTRY
        // can still be outweighed by FAKTURY.
        if (w.Administrator || Przyznane(WartoscPrawaUzytkownika(q, w.Osoba, "REJESTRY", "REJESTR_" + klucz)) ||
            Przyznane(WartoscPrawaUzytkownika(q, w.Osoba, "FAKTURY", "FAKTURY_" + klucz)))
            linie.push_back(klucz + "=" + r.nazwa);
    }
    return linie;
}

std::vector<KolumnaWyboruDokumentu> KolumnyWyboruDokumentu(const std::string& typ)
{
    // True when typ occurs in the letters given: "Z" turns on both "FZR" and "ZR". An empty text
    // is found in every string, hence the separate test.
    auto dla = [&typ](const char* typy) { return !typ.empty() && std::string(typy).find(typ) != std::string::npos; };
    const bool stronyPV = dla("PV"), faktury = dla("FZR"), symbol = dla("ZR"), kasa = dla("KB"), bank = dla("B");
    return {{"OpisDokumentu", "Nr dokumentu", true},
            {"SYMBOL", "Symbol faktury", symbol},
            {"DATA_REJ", "Data rej", true},
            {"OpisKontrahenta", "Kontrahent", faktury},
            {"RAZEM", "BRUTTO", faktury},
            {"OpisSalda", "Saldo", faktury},
            {"OPIS", "Opis", !kasa},
            {"WINIEN", "WINIEN", stronyPV},
            {"NiezgodnoscStron", "", stronyPV},
            {"MA", "MA", stronyPV},
            {"BO", "BO", kasa},
            {"BladBO", "", kasa},
            {"WPLATY", "Wpłaty", kasa},
            {"WYPLATY", "Wypłaty", kasa},
            {"BZ", "BZ", kasa},
            {"BO_VAT", "BO VAT", bank},
            {"BladBO_VAT", "", bank},
            {"WPLATY_VAT", "Wpłaty VAT", bank},
            {"WYPLATY_VAT", "Wypłaty VAT", bank},
            {"BZ_VAT", "BZ VAT", bank}};
}

} // namespace qel
