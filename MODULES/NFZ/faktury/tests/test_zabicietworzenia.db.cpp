// An NFZ invoice generated from settled services by a process killed in the
// middle of it: wherever the kill lands, the database holds the whole
// invoice (its header, every line, the template billed) or nothing of it,
// and running the generator again completes it once.
#include "TworzenieFakturyNFZ.h"

#include "QelFirebird.h"
#include "QelParamList.h"
#include "dSystem.h"
#include "support/HostFakturyNFZ.h"
#include "support/KilledWrite.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

using namespace qel;
namespace fs = std::filesystem;

namespace {

constexpr int kUmowa = 40;
constexpr int kProdukt = 501;
constexpr int kWierszy = 120;   // settled services of the template, each its own line

ConnectionOptions Baza(const std::string& plik)
{
    ConnectionOptions o;
    o.database = plik;
    return o;
}

// The contract, its product and the settled services of template 7.
void Przygotuj(Connection& c)
{
    Transaction t(c);
    const auto exec = [&](const std::string& sql, const std::vector<Variant>& p = {}) { ExecuteSql(t, sql, p); };
    exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, KOD_PLATNIKA) VALUES (?, 0, '06-26-040', 2026, '7')",
         {Variant(kUmowa)});
    for (int i = 1; i <= kWierszy; ++i) {
        exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD) VALUES (?, 1, 2026, ?, ?)",
             {Variant(kProdukt + i), Variant("5.01.00." + std::to_string(1000000 + i)),
              Variant("Porada " + std::to_string(i))});
        exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, ID_PAKIETU) "
             "VALUES (?, ?, 0, ?, 1, 3, 100, 1, 1)",
             {Variant(i), Variant(kUmowa), Variant(kProdukt + i)});
        exec("INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD, ILOSC) VALUES (?, 10, 100)", {Variant(i)});
        exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, ZAKLAD, PRODUKT, WYROZNIK, PUNKTY, OPLATA_PACJENTA) "
             "VALUES (?, 1, 10, ?, 1, 5, 0)",
             {Variant(i), Variant(kProdukt + i)});
        exec("INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, "
             "TYP_DOKUMENTU, TYP_RACH_NFZ, ANEKS_UGODOWY, PRODUKT, ILOSC_ROZL, PUNKTY_ROZL, CENA, POPRAWNOSC) "
             "VALUES (?, ?, ?, 3, 7, 1, '1', 'U1', ?, 1, ?, 0, '00')",
             {Variant(i), Variant(i), Variant(kUmowa), Variant(kProdukt + i), Variant(i)});
    }
    t.Commit();
}

StanFakturyNFZ Stan()
{
    StanFakturyNFZ s;
    s.RokRozl = 2026;
    s.MiesiacRozl = 3;
    s.OpisUmowy = "06-26-040.0 : AOS";
    return s;
}

// What the database holds of the invoice: "none" (no document, no line, the
// template still offered), "whole" (one document with every line, the
// template billed), else what it is.
std::string CoZostalo(const std::string& plik)
{
    Connection c(Baza(plik));
    c.Connect();
    std::string wynik;
    {
        TdmSystem system(c, [] { return static_cast<Transaction*>(nullptr); });
        TQelParamList zmienne;
        HostFakturyNFZ host(system, 2026, 4);
        TworzenieFakturyNFZ t(system, host, zmienne);
        StanFakturyNFZ s = Stan();
        const bool oferowany = !t.SzablonyUmowy(s, "40/0").empty();
        Transaction tr(c, {TransactionMode::ReadOnly});
        const std::int64_t dokumenty = QueryValue(tr, "SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE").AsInteger();
        const std::int64_t linie = QueryValue(tr, "SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY").AsInteger();
        tr.Commit();
        if (dokumenty == 0 && linie == 0 && oferowany)
            wynik = "none";
        else if (dokumenty == 1 && linie == kWierszy && !oferowany)
            wynik = "whole";
        else
            wynik = std::to_string(dokumenty) + " documents, " + std::to_string(linie) + " lines, template " +
                    (oferowany ? "offered" : "billed");
    }
    c.Disconnect();
    return wynik;
}

} // namespace

// The child's work: the generator as its dialog drives it, once; nothing
// when the template is billed already.
TEST(ZabicieTworzeniaFaktury, Child)
{
    const std::string plik = test::ChildDatabase();
    if (plik.empty())
        GTEST_SKIP() << "run by the kill test";
    Connection c(Baza(plik));
    c.Connect();
    TdmSystem system(c, [] { return static_cast<Transaction*>(nullptr); });
    TQelParamList zmienne;
    zmienne.WriteAsString("Firma", "OddzialNFZ", "77");
    HostFakturyNFZ host(system, 2026, 4);
    TworzenieFakturyNFZ t(system, host, zmienne);
    StanFakturyNFZ s = Stan();
    const auto wpisy = t.SzablonyUmowy(s, "40/0");
    if (!wpisy.empty()) {
        const std::string klucz = wpisy.front().substr(0, wpisy.front().find('='));
        t.OryginalUmowy(s, klucz);
        t.SzablonWybrany(s, klucz);
    }
    std::cout << "ready" << std::endl;
    if (!wpisy.empty())
        system.RunTransaction([&] { t.Utworz(s); });
    std::cout << "done" << std::endl;
}

TEST(ZabicieTworzeniaFaktury, WhereverTheKillLandsTheInvoiceIsWholeOrNoneAndARerunCompletesIt)
{
    const fs::path folder = fs::path(test::DiskTempDir()) / ("faktura_nfz_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string wzor = (folder / "wzor.fdb").string();
    fs::copy_file(test::SchemaTemplateFile(test::DbSchema::Main), wzor, fs::copy_options::overwrite_existing);
    {
        Connection c(Baza(wzor));
        c.Connect();
        Przygotuj(c);
        c.Disconnect();
    }
    const test::KillRounds k = test::RunKillRounds("ZabicieTworzeniaFaktury.Child", wzor, folder.string(), CoZostalo);
    std::printf("killed invoice generation: %d rounds left nothing, %d the whole invoice (write %lld us)\n", k.none,
                k.whole, static_cast<long long>(k.writing.count()));
    EXPECT_GT(k.none, 0);
    fs::remove_all(folder);
}
