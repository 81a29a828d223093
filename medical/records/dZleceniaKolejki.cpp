// Queue numbers of NFZ waiting-list orders, the protection of orders whose
// monthly waiting-list report was already sent, and the queue-change rule.
#include "dZlecenia.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSystem.h"

#include <cmath>
#include <optional>

namespace qel {

namespace {

// Both refusals and the yes/no question in this file use this text, so a change of wording shows
// in all three.
const char* const kWyslaneKolejki = "Zlecenie dotyczy wysłanych sprawozdań o kolejkach dla NFZ";

// The codes 'T' and 'K' count as standing in the queue. The MAX query in NadajNumerKolejki spells
// out the same pair, so the two must change together.
bool WKolejce(const std::string& w)
{
    return w == "T" || w == "K";
}

// Returning normally means the user agreed. A refusal leaves through SilentAbort, so callers need
// no result to check.
void PytanieOWyslanychKolejkach()
{
    if (!AskYesNoLines({"UWAGA", "", kWyslaneKolejki, "Zmiany spowodują konieczność powtórnej wysyłki", "",
                        "Czy na pewno kontynuować pracę ?"}))
        throw SilentAbort();
}

} // namespace

// A patient counts as identified by a PESEL, or by a document type together with its number. An
// unknown key gives an empty result and false.
bool TdmZlecenia::PacjentRozpoznanyDlaKolejki(std::int64_t APacjent)
{
    query_.QuickExecSQL("SELECT P.PESEL, P.TYPDOWODU, P.DOWOD, P.DATAURODZENIA, U.PESEL AS U_PESEL, "
                        "U.TYPDOWODU AS U_TYPDOWODU, U.DOWOD AS U_DOWOD FROM PACJENCI P "
                        "LEFT JOIN PACJENCI U ON U.KLUCZ = P.UBEZPIECZYCIEL WHERE P.KLUCZ = ?",
                        "PESEL", {Variant(APacjent)});
    bool rozpoznany = false;
    if (!query_.IsEmpty()) {
        auto t = [&](const char* name) { return Trim(query_.FieldByName(name).AsString()); };
        rozpoznany = !t("PESEL").empty() || (!t("TYPDOWODU").empty() && !t("DOWOD").empty());
        DataSetField& urodzony = query_.FieldByName("DATAURODZENIA");
        // A small child may be identified by the data of the person in UBEZPIECZYCIEL instead.
        // Whole days are compared: with today as day 1000, a birth on day 635 still qualifies and
        // one on day 634 does not.
        if (!rozpoznany && !urodzony.IsNull() && std::floor(Today()) - 365 <= std::floor(urodzony.AsDateTime()))
            rozpoznany = !t("U_PESEL").empty() || (!t("U_TYPDOWODU").empty() && !t("U_DOWOD").empty());
    }
    query_.Close();
    return rozpoznany;
}

void TdmZlecenia::NrKolejki(TQelClientDataSet& ds)
{
    // A draw left pending by an earlier call is dropped first, so it cannot be applied to this
    // order.
    kolejkaDoNadania_.reset();
    if (!WKolejce(TrimmedText(ds, "W_KOLEJCE"))) {
        if (!ds.FieldByName("NR_KOLEJKI").IsNull())
            ds.FieldByName("NR_KOLEJKI").Clear();
        return;
    }
    const std::int64_t pacjent = FieldInt(ds, "PACJENT");
    if (pacjent == 0)
        throw Error("Brak pacjenta");

    if (!PacjentRozpoznanyDlaKolejki(pacjent))
        throw Error(std::string("Pacjenta bez podanego nr Pesel/dowodu/paszportu") + kMessageLineBreak +
                    "nie mozna zapisać do kolejki");

    // The chosen column supplies the unit and is also the one NadajNumerKolejki filters by, so the
    // highest number is sought among orders of the same unit.
    const char* kolumnaZakladu = TrimmedText(ds, "TYP") == "C" ? "ZLC_ZAKLAD" : "WYK_ZAKLAD";
    const std::int64_t zaklad = FieldInt(ds, kolumnaZakladu);
    int rok = 0;
    if (!ds.FieldByName("DATA").IsNull()) {
        int m = 0, d = 0;
        DecodeDate(ds.FieldByName("DATA").AsDateTime(), rok, m, d);
    }
    // A number is given once: the order needs a unit, a date, the state 'D' and no number yet,
    // where null and 0 both count as none.
    if (zaklad > 0 && rok != 0 && FieldInt(ds, "NR_KOLEJKI") == 0 && TrimmedText(ds, "STAN") == "D") {
        std::optional<std::int64_t> numer = 0;
        const std::int64_t przeniesienie = FieldInt(ds, "PRZENIESIENIE");
        if (przeniesienie != 0) {
            // A new date of an earlier entry keeps that entry's number.
            DataSetField* f = query_.QuickExecSQL("SELECT NR_KOLEJKI FROM ZLECENIA WHERE KLUCZ = ?", "NR_KOLEJKI",
                                                  {Variant(przeniesienie)});
            // If the earlier entry is gone or has no number, 0 is stored, which the condition
            // above still treats as not numbered.
            numer = f && !query_.IsEmpty() && !f->IsNull() ? f->AsInteger() : 0;
            query_.Close();
        } else {
            // Numbers of one unit and year cannot be unique (a new date keeps
            // its number), so the draw runs under the lock row of the queue,
            // held until the transaction that writes the order ends.
            const KolejkaDoNadania kolejka{zaklad, rok, kolumnaZakladu};
            if (system_.WriteTransactionOpen()) {
                numer = NadajNumerKolejki(kolejka);
            } else {
                // Without an open write transaction the lock could not last until the order is
                // written, so only the unit, year and column are remembered and NR_KOLEJKI stays
                // untouched.
                kolejkaDoNadania_ = kolejka;
                numer.reset();
            }
        }
        // The year is set even when the draw is postponed, because the MAX query finds orders by
        // ROK.
        ds.FieldByName("ROK").SetAsInteger(rok);
        if (numer)
            ds.FieldByName("NR_KOLEJKI").SetAsInteger(*numer);
    }
    if (TrimmedText(ds, "PRZYCZYNA_REZYGNACJI").empty()) {
        const std::string stan = TrimmedText(ds, "STAN");
        if (stan == "W")
            ds.FieldByName("PRZYCZYNA_REZYGNACJI").SetAsString("1");
        else if (stan == "R")
            ds.FieldByName("PRZYCZYNA_REZYGNACJI").SetAsString("2");
    }
}

std::int64_t TdmZlecenia::NadajNumerKolejki(const KolejkaDoNadania& kolejka)
{
    std::int64_t numer = 0;
    system_.RunTransaction([&] {
        query_.QuickExecSQL("EXECUTE PROCEDURE BLOKADA_KOLEJKI(?, ?)", {},
                            {Variant(kolejka.zaklad), Variant(kolejka.rok)});
        try {
            // The update changes no value; it makes the transaction hold the row, so a second
            // station cannot read the same maximum meanwhile. Any failure here becomes a request
            // to try again.
            query_.QuickExecSQL("UPDATE BLOKADY_KOLEJEK SET ROK = ROK WHERE ZAKLAD = ? AND ROK = ?", {},
                                {Variant(kolejka.zaklad), Variant(kolejka.rok)});
        } catch (const std::exception&) {
            throw Error(std::string("Nie można nadać numeru w kolejce") + kMessageLineBreak +
                        "proszę spróbować ponownie");
        }
        DataSetField* f = query_.QuickExecSQL("SELECT MAX(NR_KOLEJKI) AS NR FROM ZLECENIA WHERE W_KOLEJCE IN "
                                              "('T', 'K') AND " + kolejka.kolumna + " = ? AND ROK = ?",
                                              "NR", {Variant(kolejka.zaklad), Variant(kolejka.rok)});
        // With 41 as the highest number the result is 42; an empty queue starts at 1.
        numer = (f && !query_.IsEmpty() && !f->IsNull() ? f->AsInteger() : 0) + 1;
        query_.Close();
    });
    return numer;
}

void TdmZlecenia::TestWysylkiKolejek(TDateTime AData, bool ABeforeEdit)
{
    // Cleared before the early returns, so a verdict on a previous order cannot leak into
    // TestZmianyKolejki.
    FZmianaKolejkiNiedopuszczalna = false;
    if (BlokadaTestuKolejki || BlokadaTestuKolejkiZZapisem || std::floor(AData) >= std::floor(Today()))
        return;
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(AData, rok, miesiac, dzien);
    // A report for the order's month or any later one counts. For month 3, reports of months 3 to
    // 12 of that year match, as do those of later years.
    const bool wyslane = work_.Exists("SELECT FIRST 1 1 AS X FROM KOMUNIKACJANFZ WHERE TYP = 'LIOCZ' AND "
                                "((ROK = ? AND MIESIAC >= ?) OR ROK > ?)",
                                {Variant(rok), Variant(miesiac), Variant(rok)});
    if (!wyslane)
        return;
    // Set before the ABeforeEdit return: opening for edit stays silent, and TestZmianyKolejki
    // reads the flag later.
    FZmianaKolejkiNiedopuszczalna = true;
    if (ABeforeEdit)
        return;
    // A missing callback counts as no right to change the queue.
    if (!PrawoZmianyKolejek || !PrawoZmianyKolejek())
        throw Error(kWyslaneKolejki);
    PytanieOWyslanychKolejkach();
}

void TdmZlecenia::TestZmianyKolejki(TQelClientDataSet& ds, const std::string& grupaZakladow)
{
    const std::string typ = TrimmedText(ds, "TYP");
    if (ds.State() != TDataSetState::dsEdit || grupaZakladow != "R" || BlokadaTestuKolejkiZZapisem ||
        (typ != "C" && typ != "B" && typ != "G" && typ != "A"))
        return;
    const std::string wKolejce = ds.FieldByName("W_KOLEJCE").AsString();
    // Leaving the queue matters as much as joining it, so it is enough that either the remembered
    // or the present code is a queue code.
    if (!WKolejce(Trim(w_kolejce_)) && !WKolejce(Trim(wKolejce)))
        return;
    if (wKolejce == w_kolejce_ && ds.FieldByName("PRZYPADEK").AsString() == przypadek_)
        return;
    if (!FZmianaKolejkiNiedopuszczalna)
        return;
    if (!PrawoZmianyKolejek || !PrawoZmianyKolejek())
        throw Error(std::string(kWyslaneKolejki) + kMessageLineBreak + "zmiana statusu zlecenia nie jest możliwa");
    PytanieOWyslanychKolejkach();
}

} // namespace qel
