/*
 * Reads the document items that touch one asset and hands them to SumySrodka, which turns them
 * into values at a period. The caller's query is borrowed for the reading and its previous result
 * is lost.
 */
#include "PozycjeSrodka.h"

#include "QelFieldValues.h"

namespace qel::srodki {

std::vector<PozycjaSrodka> CzytajPozycjeSrodka(TQelClientDataSet& query, int klucz)
{
    // The key is bound twice because a transfer is a single row that must be found from both the
    // giving and the receiving asset. There is no condition on the period: SumySrodka needs later
    // rows as well, to work back from the current balances.
    query.QuickExecSQL({"SELECT",
                        "  D.Rok, D.Miesiac, D.Data_wyst,",
                        "  P.Typ_naliczenia, P.SrodekWEwidencji, P.SrodekPrzeniesiony,",
                        "  P.Ilosc, P.WKorekta, P.AKorekta, P.WKorekta1, P.AKorekta1,",
                        "  P.WPrzychod, P.WRozchod, P.APrzychod, P.ARozchod,",
                        "  P.WPrzychod1, P.WRozchod1, P.APrzychod1, P.ARozchod1",
                        "FROM PozycjeDokSrodkow P, DokumentySrodkow D",
                        "WHERE P.Dokument = D.Klucz AND",
                        "  (P.SrodekWEwidencji = ? OR P.SrodekPrzeniesiony = ?)"},
                       {}, {Variant(klucz), Variant(klucz)});
    std::vector<PozycjaSrodka> pozycje;
    for (query.First(); !query.Eof(); query.Next()) {
        PozycjaSrodka p;
        p.rok = static_cast<int>(FieldInt(query, "ROK"));
        p.miesiac = static_cast<int>(FieldInt(query, "MIESIAC"));
        p.dataWyst = FieldDate(query, "DATA_WYST");
        p.typNaliczenia = FieldText(query, "TYP_NALICZENIA");
        p.srodekWEwidencji = static_cast<int>(FieldInt(query, "SRODEKWEWIDENCJI"));
        p.srodekPrzeniesiony = static_cast<int>(FieldInt(query, "SRODEKPRZENIESIONY"));
        p.ilosc = static_cast<int>(FieldInt(query, "ILOSC"));
        for (int b = 0; b < 2; ++b) {
            // The plans differ only in the column suffix: kPodatkowy reads WPRZYCHOD, the other
            // plan WPRZYCHOD1. The loop index is also the index in plany, so both must follow the
            // Plan values.
            const std::string s = b == kPodatkowy ? "" : "1";
            KwotyPozycji& k = p.plany[static_cast<std::size_t>(b)];
            k.wprzychod = FieldDecimal(query, "WPRZYCHOD" + s);
            k.wrozchod = FieldDecimal(query, "WROZCHOD" + s);
            k.aprzychod = FieldDecimal(query, "APRZYCHOD" + s);
            k.arozchod = FieldDecimal(query, "AROZCHOD" + s);
            k.wkorekta = FieldDecimal(query, "WKOREKTA" + s);
            k.akorekta = FieldDecimal(query, "AKOREKTA" + s);
        }
        pozycje.push_back(std::move(p));
    }
    query.Close();
    return pozycje;
}

SumySrodkaWynik SumySrodkaZBazy(TQelClientDataSet& query, const StanSrodka& srodek, const OkresSum& okres)
{
    // The key used for reading is the one SumySrodka later compares with each row to tell the two
    // sides of a transfer apart.
    return SumySrodka(srodek, CzytajPozycjeSrodka(query, srodek.klucz), okres);
}

} // namespace qel::srodki
