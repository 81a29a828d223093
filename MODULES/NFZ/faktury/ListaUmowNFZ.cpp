/*
 * Picks the contracts of a settlement year that can be invoiced and returns them as text entries.
 * The contracts are read into memory first. Unless the chosen kind of invoice lists every
 * contract, each one is then checked against the settlement table of that kind: its templates for
 * the month are collected, and the first without an accounting document puts the contract on the
 * list. One dataset serves all the queries in turn, so each result is copied out and closed before
 * the next statement runs.
 */
#include "ListaUmowNFZ.h"

#include "QelClientDataSet.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

namespace qel {

namespace {

using Lines = std::vector<std::string>;

struct Umowa {
    std::int64_t klucz = 0, aneks = 0;
    std::string numer, rodzaj;
};

} // namespace

std::vector<std::string> ListaUmowNFZ(TdmSystem& system, const WyborUmowNFZ& w, const TQelParamList& parametry)
{
    ScopedProvider provider(system);
    TQelClientDataSet q;
    q.SetProvider(&*provider);
    q.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    // Every value placed in the statements is an integer of the dialog or of the database.
    const std::string typy = w.Korekta ? " AND R.typ_dokumentu IN (2, 4) " : " AND R.typ_dokumentu IN (1, 3) ";
    // A correction looks at every month up to the chosen one, an invoice at that month alone:
    // month 5 gives "<= 5" or "= 5".
    const std::string operatorMiesiaca = w.Korekta ? "<=" : "=";
    Lines sql{"SELECT DISTINCT U.klucz, U.numer, U.aneks, U.Rodzaj_swiadczenia FROM Umowy_NFZ U ",
              "WHERE U.rok = " + IntToStr(w.RokRozl) +
                  (w.OstatniaWersja ? " AND U.aneks = (SELECT MAX(X.aneks) FROM Umowy_NFZ X WHERE X.klucz = U.klucz)"
                                    : std::string()),
              "ORDER BY U.numer, U.aneks"};
    q.QuickExecSQL(sql);
    std::vector<Umowa> umowy;
    for (q.First(); !q.Eof(); q.Next())
        umowy.push_back({q.FieldByName("KLUCZ").AsInteger(), q.FieldByName("ANEKS").AsInteger(),
                         Trim(q.FieldByName("NUMER").AsString()), Trim(q.FieldByName("RODZAJ_SWIADCZENIA").AsString())});
    q.Close();

    // "T" and supplementary invoices list every contract whatever the other switches say.
    // Flat-rate and manual ones do so only under "N"; under "D" the templates are still checked.
    const bool kazda = w.Kapitacja == "T" || (w.Kapitacja == "N" && (w.Ryczalt || w.Reczna)) || w.Uzupelniajaca;
    // Whether the contract still has an unbilled template in that table.
    auto niezafakturowany = [&](std::int64_t umowa, const char* tabela, const std::string& miesiac, bool transport) {
        q.QuickExecSQL(Lines{"SELECT DISTINCT R.szablon_rachunku", std::string("FROM ") + tabela + " R", "WHERE",
                             "  R.umowa_nfz = " + IntToStr(umowa), miesiac, typy});
        std::vector<std::int64_t> szablony;
        for (q.First(); !q.Eof(); q.Next())
            if (!q.Fields(0).IsNull())
                szablony.push_back(q.Fields(0).AsInteger());
        q.Close();
        for (std::int64_t s : szablony) {
            Lines test{"SELECT D.klucz FROM DokumentyKsiegowe D ", "WHERE", "  D.szablon_rach_nfz = " + IntToStr(s),
                       "  AND D.Umowa_nfz = " + IntToStr(umowa)};
            // For transport only a document marked 'P' bills the template; a document with another
            // mark leaves it open.
            if (transport)
                test.emplace_back("  AND D.kapitacja = 'P' ");
            q.QuickExecSQL(test);
            const bool zafakturowany = !q.IsEmpty();
            q.Close();
            if (!zafakturowany)
                return true;
        }
        return false;
    };
    const std::string miesiac = "  AND R.miesiac " + operatorMiesiaca + " " + IntToStr(w.MiesiacRozl);
    std::vector<std::string> out;
    // The check uses the contract key without the annex, so annexes sharing a key are listed or
    // left out together.
    for (const Umowa& u : umowy) {
        bool lista = kazda;
        if (!lista) {
            // "D" is tested first and therefore wins over TransportPOZ when both are set.
            if (w.Kapitacja == "D")
                lista = niezafakturowany(u.klucz, "Rozliczenia_deklaracji",
                                         "  AND R.szablon_rachunku IS NOT NULL AND R.miesiac " + operatorMiesiaca + " " +
                                             IntToStr(w.MiesiacRozl),
                                         false);
            else if (w.TransportPOZ)
                lista = niezafakturowany(u.klucz, "Rozliczenia_transportu_POZ", miesiac, true);
            else
                lista = niezafakturowany(u.klucz, "Rozliczenia_swiadczen", miesiac, false) ||
                        niezafakturowany(u.klucz, "ROZLICZENIA_SIMP", miesiac, false);
        }
        // Key 12, annex 3 and number A/7 give "12/3=A/7.3 : " followed by the kind's name.
        if (lista)
            out.push_back(IntToStr(u.klucz) + "/" + IntToStr(u.aneks) + "=" + u.numer + "." + IntToStr(u.aneks) + " : " +
                          parametry.ReadAsString("RodzajeUmowNFZ", u.rodzaj, ""));
    }
    return out;
}

} // namespace qel
