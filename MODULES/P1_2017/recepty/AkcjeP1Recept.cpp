/*
 * Carries out the P1 steps of a prescription over two modules it only refers to: rows are read and
 * marked through recepty_, while wymiana_ does the exchange. Each exchange call runs through
 * Wywolaj, so a hook can wrap it. An action leaves its outcome in wyslano_, odczytano_ or the
 * exchange's own flags and counts, and the Komunikat methods build their text from these, so a
 * message must be asked for after its action and before the next one. Steps that move the cursor
 * or change rows end in OdswiezPozycje, which brings header and items back to the same
 * prescription.
 */
#include "AkcjeP1Recept.h"

#include "PozycjeRecept.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "SMSMail.h"
#include "dE_recepta.h"
#include "dRecepty.h"

#include <chrono>
#include <thread>
#include <vector>

namespace qel {

TdmAkcjeP1Recept::TdmAkcjeP1Recept(TdmRecepty& recepty, TdmE_recepta& wymiana) : recepty_(recepty), wymiana_(wymiana)
{
}

// A hook that is set takes over the running of praca and has to call it itself, before it returns:
// the callers read the result straight afterwards, and a result flag that was not assigned keeps
// the value of an earlier call.
void TdmAkcjeP1Recept::Wywolaj(const char* opis, const std::function<void()>& praca) const
{
    if (wywolanie)
        wywolanie(opis, praca);
    else
        praca();
}

void TdmAkcjeP1Recept::SprawdzLekarza(std::int64_t uzytkownik) const
{
    if (FieldIntIfPresent(recepty_.NaglowekRecepty, "LEKARZ") != uzytkownik)
        throw Error(kLekarzInnyNizUzytkownik);
}

// The key is taken first, because the re-read loses the current row; a key of 0 or less means
// there is no row to go back to. Any edits still open should be saved or given up before this is
// called.
void TdmAkcjeP1Recept::OdswiezPozycje()
{
    TQelClientDataSet& n = recepty_.NaglowekRecepty;
    const std::int64_t klucz = FieldIntIfPresent(n, "KLUCZ");
    recepty_.Synchronizuj("");
    recepty_.NaglowekReceptyOdswiez();
    TQelClientDataSet& r = recepty_.Recepty;
    if (r.Active()) {
        r.Close();
        r.Open();
    }
    if (klucz > 0) {
        n.Locate("KLUCZ", {Variant(klucz)});
        r.Locate("RECEPTA", {Variant(klucz)});
    }
    recepty_.Synchronizuj("P");
}

void TdmAkcjeP1Recept::SprawdzPozycje()
{
    recepty_.Synchronizuj("N");
    const std::int64_t klucz = FieldIntIfPresent(recepty_.NaglowekRecepty, "KLUCZ");
    const std::string typ = TrimmedTextIfPresent(recepty_.NaglowekRecepty, "TYPRECEPTY");
    const std::string kasa = TrimmedTextIfPresent(recepty_.NaglowekRecepty, "KASACHORYCH");
    // A guard object rather than a last statement: its destructor also runs when the check below
    // throws, so the scan of the items cannot leave the cursor on a foreign row.
    struct Koniec {
        TdmAkcjeP1Recept* a;
        ~Koniec() { a->OdswiezPozycje(); }
    } koniec{this};
    recepty_.Synchronizuj("");
    // The set may hold items of several prescriptions, so it is gone through whole and filtered by
    // key. The rows are copied into plain structures, which lets the rules run without touching
    // the cursor.
    std::vector<PozycjaDoP1> pozycje;
    TQelClientDataSet& r = recepty_.Recepty;
    for (r.First(); !r.Eof(); r.Next())
        if (FieldIntIfPresent(r, "RECEPTA") == klucz)
            pozycje.push_back(PozycjaDoP1Z(r));
    // An empty text means that no rule failed, which is also the answer for a prescription without
    // items.
    const std::string blad = SprawdzPozycjeDoP1(pozycje, typ, kasa);
    if (!blad.empty())
        throw Error(blad);
}

void TdmAkcjeP1Recept::Wyslij()
{
    // WyslijRecepte serves both rounds: the first call sends, the second asks for the outcome. The
    // second round is made once, and just when the first gave neither acceptance nor an error nor
    // a warning. If it brings no acceptance either, Wyslano stays false and the message says the
    // prescription is being processed.
    Wywolaj("Wysyłanie recepty do P1", [this] { wyslano_ = wymiana_.WyslijRecepte(); });
    if (!wyslano_ && !wymiana_.Blad() && !wymiana_.Ostrzezenie()) {
        // P1 queued the package: after a pause its task is asked for.
        Wywolaj("Oczekiwanie na przetworzenie recepty w P1", [this] {
            // A pause of 0 or less skips the sleep, though the hook is still told of the waiting
            // step. The sleep blocks the calling thread.
            if (przerwaOczekiwania > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(przerwaOczekiwania));
        });
        Wywolaj("Pobieranie danych recepty przetworzonej w P1", [this] { wyslano_ = wymiana_.WyslijRecepte(); });
    }
}

std::string TdmAkcjeP1Recept::KomunikatWysylki() const
{
    // An error outranks wyslano_, so it is tested first. Warnings do not change the verdict; they
    // are added as the last line of either remaining message.
    if (wymiana_.Blad())
        return wymiana_.BrakZadania() ? "Recepta została usunięta z P1 i należy ją ponownie wysłać"
                                      : "Wystąpiły błędy przy przetwarzaniu recepty";
    const std::string w = wymiana_.Ostrzezenie() ? "(Wystąpiły ostrzeżenia)" : "";
    if (wyslano_)
        return std::string("Recepta została wysłana i zaakceptowana w P1") + kMessageLineBreak + w;
    return std::string("Recepta została wysłana i jest przetwarzana w P1") + kMessageLineBreak +
           "Spróbuj za chwilę (do 10 min) pobrać jej dane z P1" + kMessageLineBreak + w;
}

void TdmAkcjeP1Recept::OdczytPoBledzie()
{
    Wywolaj("Odczyt danych recepty w P1", [this] { odczytano_ = wymiana_.OdczytDanychPakietu(); });
}

std::string TdmAkcjeP1Recept::KomunikatOdczytu() const
{
    return odczytano_ ? "Dane pobrano" : "Brak recepty w P1, usunięto informację o wysłaniu";
}

void TdmAkcjeP1Recept::OdczytStatusow()
{
    Wywolaj("Odczyt statusów recepty w P1", [this] { wymiana_.OdczytStatusow(); });
}

void TdmAkcjeP1Recept::AnulujWP1()
{
    Wywolaj("Anulowanie recepty", [this] { wymiana_.AnulowanieRecepty(); });
    // The count is read after the call, when the exchange has dealt with the items. The rows are
    // refreshed before the throw so that the refusal is shown over current data.
    if (wymiana_.IloscPozycjiDoAnulowania() == 0) {
        OdswiezPozycje();
        throw Error(kBrakPozycjiDoAnulowania);
    }
}

void TdmAkcjeP1Recept::OznaczAnulowana(bool zarejestrowana)
{
    // One cancelled item is enough: with 1 of 3 cancelled in P1 the whole header gets "A", with 0
    // of 3 it stays as it was. A prescription not registered there is marked without looking at
    // the counts.
    if (zarejestrowana && wymiana_.IloscAnulowanych() <= 0)
        return;
    // The exchange has written P1's answer: the header is read again
    // before it is marked.
    OdswiezPozycje();
    recepty_.Synchronizuj("");
    recepty_.NaglowekRecepty.Edit();
    recepty_.NaglowekRecepty.FieldByName("WYDRUKOWANA").SetAsString("A");
    recepty_.NaglowekZapisz();
    recepty_.Synchronizuj("P");
}

std::string TdmAkcjeP1Recept::KomunikatAnulowania() const
{
    const TdmE_recepta& e = wymiana_;
    // With 2 of 3 items cancelled, 1 warning and no error the text is "Anulowano pozycji recepty :
    // 2/3", then the warning line with 1, then an empty line, since both line breaks are written
    // in any case.
    return "Anulowano pozycji recepty : " + std::to_string(e.IloscAnulowanych()) + "/" +
           std::to_string(e.IloscPozycjiDoAnulowania()) + kMessageLineBreak +
           (e.IloscOstrzezen() > 0
                ? "(wystąpiły ostrzeżenia : " + std::to_string(e.IloscOstrzezen()) + ", sprawdź status recepty)"
                : std::string()) +
           kMessageLineBreak +
           (e.IloscBledow() > 0 ? "(wystąpiły błędy : " + std::to_string(e.IloscBledow()) + ", sprawdź status recepty)"
                                : std::string());
}

void TdmAkcjeP1Recept::PorzucAnulowanie()
{
    // Header and item edits are dropped before the refresh, which closes the item set and reads
    // the header anew.
    recepty_.NaglowekAnuluj();
    recepty_.ReceptyAnuluj();
    OdswiezPozycje();
}

std::string TdmAkcjeP1Recept::Dokument(TQelClientDataSet& ds, const char* pole)
{
    // No current row, no such column and a null value are all answered with the same error, so the
    // caller gets a text or an exception.
    DataSetField* f = Biezacy(ds) ? ds.FindField(pole) : nullptr;
    if (!f || f->IsNull())
        throw Error(kBrakDanychERecepty);
    return f->AsString();
}

WydrukDoWysylki TdmAkcjeP1Recept::PinDoWysylki(const std::string& telefon, const std::string& mail,
                                               std::int64_t pacjent, std::int64_t zaklad) const
{
    // Blanks alone count as no phone. This is tested before the header is read; a missing e-mail
    // address is accepted.
    if (Trim(telefon).empty())
        throw Error(kBrakTelefonuSMS);
    TQelClientDataSet& n = recepty_.NaglowekRecepty;
    WydrukDoWysylki w;
    w.Typ = "S";
    w.Zaklad = zaklad;
    w.Temat = "PIN recepty";
    // Without an issue date the sentence keeps its wording and the date is left blank. The notice
    // is just built here; passing it on is up to the caller.
    const DataSetField& data = n.FieldByName("DATAWYSTAWIENIA");
    w.Tresc = "PIN recepty : " + Trim(n.FieldByName("P1_PIN").AsString()) + ", z dnia " +
              (data.IsNull() ? std::string() : FormatDateTime("dd-mm-yyyy", data.AsDateTime())) +
              " (wysłano z systemu S.TARVEL)";
    w.Pacjent = pacjent;
    w.AdrSMS = Trim(telefon);
    w.AdrMail = Trim(mail);
    return w;
}

} // namespace qel
