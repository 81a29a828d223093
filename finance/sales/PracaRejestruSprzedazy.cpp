/*
 * Runs one step over the documents of a register month, all in a single transaction. Przebieg
 * takes the keys from Dokumenty, makes each document current in the accounting module and opens
 * its specification in the sales module, then calls the step that AktualizacjaVat or Dekretacja
 * handed it. The step gets no arguments: it works on whatever those two shared modules hold as
 * current.
 */
#include "PracaRejestruSprzedazy.h"

#include "FlagaNaCzas.h"
#include "QelBezKontrolek.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "dDokumentyKsiegowe.h"
#include "dRejestryVAT.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"

#include <exception>

namespace qel {

TRozliczenieSalda RozliczenieSalda(const Decimal& sWinien, const Decimal& sMa, const Decimal& przelew,
                                   const std::string& typDokumentu)
{
    TRozliczenieSalda r;
    // Equal sums fall in this branch and give the debit side 0.00. With debit 100, credit 150 and
    // transfers 30, type "P" gives the debit side 20.00 and other types give it 50.00.
    if (!(sMa < sWinien)) {
        r.Winien = true;
        r.Kwota = Decimal::Difference(sMa, sWinien, 2);
        if (Trim(typDokumentu) == "P")
            r.Kwota = Decimal::Difference(r.Kwota, przelew, 2);
    } else {
        r.Kwota = Decimal::Difference(sWinien, sMa, 2);
    }
    return r;
}

TPracaRejestruSprzedazy::TPracaRejestruSprzedazy(TdmSystem& system, TdmSprzedazZakupy& sprzedaz)
    : system_(system), sprzedaz_(sprzedaz)
{
    if (!sprzedaz_.dmDokumentyKsiegowe())
        throw Error("Brak modułu dokumentów księgowych");
}

std::vector<std::int64_t> TPracaRejestruSprzedazy::Dokumenty()
{
    TdmDokumentyKsiegowe& m = *sprzedaz_.dmDokumentyKsiegowe();
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    // The keys are copied out and the dataset closed before the run starts, so what the steps
    // write can't change the list being walked. klucz settles the order of documents sharing a
    // number.
    q.QuickExecSQL("SELECT klucz FROM DokumentyKsiegowe WHERE definicja = ? AND rok = ? AND miesiac = ? "
                   "ORDER BY nr_dokum, klucz",
                   {}, {Variant(m.DefinicjaDokKsiegowego()), Variant(m.Rok()), Variant(m.Miesiac())});
    std::vector<std::int64_t> klucze;
    for (q.First(); !q.Eof(); q.Next())
        klucze.push_back(q.Fields(0).AsInteger());
    q.Close();
    return klucze;
}

void TPracaRejestruSprzedazy::Przebieg(const TPostepRejestru& postep, const std::function<void()>& krok)
{
    TdmDokumentyKsiegowe& m = *sprzedaz_.dmDokumentyKsiegowe();
    const std::vector<std::int64_t> dokumenty = Dokumenty();
    // Runs on success and on failure alike, after the flag and the control blocks have been
    // released, because those end with the try block.
    auto koniec = [&] {
        sprzedaz_.SpecyfikacjaFakturyWyczysc();
        m.DokumentyWyczysc();
    };
    try {
        // The stored documents' dates were settled when they were entered:
        // the run asks nothing inside its transaction.
        TFlagaNaCzas automat(m.ZapisAutomatyczny, true);
        BezKontrolek specyfikacja(sprzedaz_.SpecyfikacjaFaktury);
        BezKontrolek rejestr(m.RejestryVAT().PozycjeRejestruVAT);
        system_.RunTransaction([&] {
            for (const std::int64_t klucz : dokumenty) {
                m.SetKluczDokumentu(klucz);
                sprzedaz_.SpecyfikacjaFakturyOtworz(klucz, false);
                std::string opis = TrimmedText(m.DokumentyKsiegowe, "OpisDokumentu");
                if (opis.empty())
                    opis = TrimmedText(m.DokumentyKsiegowe, "NR_DOKUM");
                if (postep.Dokument)
                    postep.Dokument(opis);
                try {
                    krok();
                } catch (const SilentAbort&) {
                    // A silent abort still ends the whole run but leaves no error remark.
                    throw;
                } catch (const std::exception& e) {
                    // The month is rolled back; the remark names why.
                    if (postep.Dopisz)
                        postep.Dopisz(std::string(UwagiRejestru::Blad) + e.what());
                    throw;
                }
                if (postep.Licznik)
                    postep.Licznik();
            }
        });
    } catch (...) {
        koniec();
        throw;
    }
    koniec();
}

void TPracaRejestruSprzedazy::AktualizacjaVat(const TPostepRejestru& postep)
{
    Przebieg(postep, [&] {
        sprzedaz_.AktualizacjaRejestruVAT();
        if (postep.Dopisz)
            postep.Dopisz(UwagiRejestru::Zaktualizowano);
    });
}

void TPracaRejestruSprzedazy::Dekretacja(bool tylkoUsun, const std::function<void()>& dekretacjaDokumentu,
                                         const TPostepRejestru& postep)
{
    TdmDokumentyKsiegowe& m = *sprzedaz_.dmDokumentyKsiegowe();
    // Checked before Przebieg, so a missing callback is refused even for a month with no
    // documents.
    if (!tylkoUsun && !dekretacjaDokumentu)
        throw Error("Brak dekretacji dokumentu");
    Przebieg(postep, [&] {
        if (tylkoUsun) {
            m.PozDokumentowOtworz(m.KluczDokumentu(), false);
            // The lines typed by hand are the accountant's own: they stay,
            // as they stay when the document is posted again.
            m.PKUsunPozycje(true, 0);
            // Runs after the deletion, since it sets the header's sums from the lines that remain.
            m.UzgodnijObroty();
            if (postep.Dopisz)
                postep.Dopisz(UwagiRejestru::DekretacjeUsunieto);
            // Ends the step of this document only; Przebieg goes on to the next one.
            return;
        }
        dekretacjaDokumentu();
        TQelClientDataSet& h = m.DokumentyKsiegowe;
        // A difference, such as 100.00 against 99.99, only changes the remark: nothing is thrown,
        // so the posting stays.
        const Decimal roznica = Decimal::Difference(FieldDecimal(h, "WINIEN"), FieldDecimal(h, "MA"), 2);
        if (postep.Dopisz)
            postep.Dopisz(roznica.IsZero() ? UwagiRejestru::Zadekretowano : UwagiRejestru::NiezgodnoscStron);
    });
}

} // namespace qel
