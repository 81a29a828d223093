#pragma once
// The stock printouts' benchmark data: one product of an office's drug kit
// with 10 000 movements over three years (2023-2025), one item a document,
// receipts and issues in turn over 20 batches; index statistics recomputed
// once the data are in, as a working database has them.
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace qel::bench {

constexpr int kRuchyProduktu = 10000;
constexpr int kZakladRuchow = 5;
constexpr int kProduktRuchow = 1;

struct RuchyProduktu {
    RuchyProduktu()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        const std::vector<std::string> sql = {
            "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (5, 'Gabinet zabiegowy', 'P')",
            "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (1, 'L', 'ANT', 'KET', 'Ketoprofen', "
            "'tab')",
            "INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, JM_EWID, ILOSC_W_OPAK) VALUES (1, 1, 'Ketonal', "
            "'tab', 20)",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 20) DO BEGIN "
            "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, ILOSC, WARTOSC, CENA, DATA_WAZNOSCI) "
            "VALUES (:I + 1, 5, 1, 1, 'S' || :I, 100, 100, 1, DATE '2030-01-31'); I = I + 1; END END",
            // One item a document, a receipt or an issue, spread over three years.
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE D DATE; BEGIN WHILE (I < " +
                std::to_string(kRuchyProduktu) +
                ") DO BEGIN D = DATEADD(MOD(:I * 7, 1095) DAY TO DATE '2023-01-01'); "
                "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, TYP, NR_DOKUM, "
                "DATA_WYST, PRZYCHOD, ROZCHOD) VALUES (:I + 1, 5, EXTRACT(YEAR FROM :D), EXTRACT(MONTH FROM :D), "
                "IIF(MOD(:I, 2) = 0, '+', '-'), IIF(MOD(:I, 2) = 0, 'PZ', 'RW'), 'L', LPAD(:I + 1, 15, ' '), :D, "
                "IIF(MOD(:I, 2) = 0, 10, 0), IIF(MOD(:I, 2) = 0, 0, 10)); "
                "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, WMAGAZYNIE, MATERIAL, ILOSC, "
                "ORYGILOSC, WARTOSC, ORYGWARTOSC, ILOSCOPAK) VALUES (:I + 1, :I + 1, 1, IIF(MOD(:I, 2) = 0, '+', '-'), "
                "MOD(:I, 20) + 1, 1, 10, 10, 10, 10, 0.5); I = I + 1; END END",
        };
        for (const std::string& s : sql) {
            try {
                qel::Statement st(tr, s, false);
                st.Execute();
            } catch (const std::exception& e) {
                throw std::runtime_error(s.substr(0, 60) + ": " + e.what());
            }
        }
        tr.Commit();
        qel::RecomputeIndexStatistics(db->Db());
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::SetDmSystem(system.get());
    }
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
};

inline RuchyProduktu& DaneRuchowProduktu()
{
    static RuchyProduktu dane;
    return dane;
}

// "WDP" of the product's movements of 2023-2025 to PDF by the printout `Prn`,
// once per iteration; the movements and the pages as the run's counters.
template <class Prn, class State, class Magazyn>
void WykazDokumentowDoPdf(State& state, Magazyn& magazyn)
{
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        auto prn = std::make_unique<Prn>();
        prn->SetArguments({std::string("WDP;SPP")});
        prn->SetParamObject(&magazyn);
        prn->SetUserState("SEEK", true);
        prn->Install();
        prn->OkresOd->SetDate(qel::EncodeDate(2023, 1, 1));
        prn->OkresDo->SetDate(qel::EncodeDate(2025, 12, 31));
        prn->SelectReport("WDP");
        prn->ExportPdf(dir.filePath("wdp.pdf").toStdString());
        pages = prn->Prepared().PageCount();
        prn.reset();
    }
    state.counters["movements"] = kRuchyProduktu;
    state.counters["pages"] = pages;
}

} // namespace qel::bench
