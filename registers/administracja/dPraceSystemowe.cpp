#include "dPraceSystemowe.h"

#include "QelFirebird.h"
#include "QelPasswordHash.h"
#include "QelText.h"
#include "QelZip.h"
#include "dDataBase.h"
#include "dZmienneSystemu.h"

#include <vector>

namespace qel {

namespace {

std::string Tekst(const ResultSet& r, const char* pole)
{
    const Variant v = r.Value(pole);
    return v.IsNull() ? std::string() : Trim(v.AsString());
}

void Uwaga(const PostepPracy& p, const std::string& tekst, bool dopisz = false)
{
    if (p.uwaga)
        p.uwaga(tekst, dopisz);
}
void Licznik(const PostepPracy& p)
{
    if (p.licznik)
        p.licznik();
}
bool Przerwano(const PostepPracy& p) { return p.przerwano && p.przerwano(); }

} // namespace

int OdtworzHasla(TdmDataBase& baza, const SecretKey& klucz, const PostepPracy& postep)
{
    struct Osoba {
        int klucz = 0;
        std::string nazwa, imie, drugieImie, nazwisko, haslo;
    };
    std::vector<Osoba> osoby;
    Connection& db = baza.Connection();
    {
        Transaction tr(db, TransactionOptions{TransactionMode::ReadOnly});
        Statement st(tr, "SELECT * FROM Osoby\n"
                         "WHERE\n"
                         "  CzyUzytkownik = 'T' AND UPPER(nazwa) <> 'SYSDBA' \n"
                         "  AND haslo IS NOT NULL AND haslo <> '' \n"
                         "ORDER BY Nazwisko, imie");
        ResultSet r = st.Open();
        while (r.Next()) {
            Osoba o;
            o.klucz = static_cast<int>(r.Value("KLUCZ").AsInteger());
            o.nazwa = Tekst(r, "NAZWA");
            o.imie = Tekst(r, "IMIE");
            o.drugieImie = Tekst(r, "DRUGIEIMIE");
            o.nazwisko = Tekst(r, "NAZWISKO");
            o.haslo = Tekst(r, "HASLO");
            osoby.push_back(std::move(o));
        }
        tr.Commit();
    }
    int zmienione = 0;
    for (const Osoba& o : osoby) {
        if (Przerwano(postep))
            break;
        // The login verifier of the embedded engine is no password to move.
        if (IsPasswordVerifier(o.haslo))
            continue;
        Uwaga(postep, Trim(o.nazwisko + " " + o.imie));
        try {
            const std::string haslo = RevealSecret(o.haslo, kKolumnaZachowanegoHasla, klucz);
            if (baza.IsUser(o.nazwa))
                baza.ModifyUser(o.nazwa, haslo, o.nazwisko, o.drugieImie, o.imie);
            else
                baza.NewUser(o.nazwa, haslo, o.nazwisko, o.drugieImie, o.imie);
            Transaction tr(db);
            ExecuteSql(tr, "UPDATE OSOBY SET HASLO = NULL WHERE KLUCZ = ?", {Variant(o.klucz)});
            tr.Commit();
            Uwaga(postep, kHasloZmienione, true);
            ++zmienione;
        } catch (const std::exception& e) {
            Uwaga(postep, std::string(kBladHasla) + e.what(), true);
        }
        Licznik(postep);
    }
    TdmZmienneSystemu zmienne(klucz);
    Transaction tr(db);
    zmienne.Otworz(tr);
    zmienne.Zmienne().WriteAsBoolean("Firma", "RejestracjaHasla", false);
    zmienne.Zapisz(tr);
    tr.Commit();
    return zmienione;
}

int KonwertujDokumenty(Connection& dokumenty, const PostepPracy& postep)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> klucze;
    bool znacznik = false;
    {
        Transaction tr(dokumenty, TransactionOptions{TransactionMode::ReadOnly});
        const Variant wersja = QueryValue(tr, "SELECT wersja FROM Baza");
        znacznik = !wersja.IsNull() && wersja.AsFloat() >= 16;
        const std::string warunek = znacznik ? " WHERE Zip IS NULL" : "";
        const std::int64_t ile = QueryValue(tr, "SELECT COUNT(klucz) FROM Dokumenty_teczki" + warunek).AsInteger();
        Uwaga(postep, kIloscDokumentowDoKonwersji + std::to_string(ile));
        Statement st(tr, "SELECT klucz, lp FROM Dokumenty_teczki" + warunek + "\nORDER BY klucz, lp");
        ResultSet r = st.Open();
        while (r.Next())
            klucze.emplace_back(r.Value(0u).AsInteger(), r.Value(1u).IsNull() ? 0 : r.Value(1u).AsInteger());
        tr.Commit();
    }
    int przepisane = 0;
    for (const auto& [klucz, lp] : klucze) {
        if (Przerwano(postep))
            break;
        try {
            Transaction tr(dokumenty);
            const Variant dane = QueryValue(tr, "SELECT DANE FROM Dokumenty_teczki WHERE klucz = ? AND lp = ?",
                                            {Variant(klucz), Variant(lp)});
            const std::string bajty = dane.IsNull() ? std::string() : dane.AsString();
            // A zip of one entry is that entry; anything else (another zip
            // included) is the content itself.
            const std::optional<std::string> wpis = UnpackSingleEntry(bajty);
            const std::string spakowane = PackBytes("dokument.qel", wpis ? *wpis : bajty);
            ExecuteSql(tr, "UPDATE Dokumenty_teczki SET DANE = ? WHERE klucz = ? AND lp = ?",
                       {Variant::FromBlob(spakowane), Variant(klucz), Variant(lp)});
            if (znacznik)
                ExecuteSql(tr, "UPDATE Dokumenty_teczki\nSET Zip = 'Z' \nWHERE klucz = ? AND lp = ?",
                           {Variant(klucz), Variant(lp)});
            tr.Commit();
            ++przepisane;
        } catch (const std::exception& e) {
            Uwaga(postep, "Dokument " + std::to_string(klucz) + "/" + std::to_string(lp) + " : " + e.what());
        }
        Licznik(postep);
    }
    return przepisane;
}

} // namespace qel
