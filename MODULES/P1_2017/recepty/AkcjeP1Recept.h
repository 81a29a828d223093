#pragma once
// The e-prescription actions of the prescriptions form apart from the window:
// the doctor test and the item check before a send, the send with the fetch
// of a package P1 queued, the read-back after an error, the statuses, the
// cancellation and its "A" mark, the messages of each, the stored documents
// and the PIN notice. It works on the visit's prescriptions module and the
// form's exchange module; the exchange talks to P1 outside any transaction
// and writes P1's answer in its own. Headless: the window only asks the
// questions, opens the transactions and shows the messages.
#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class TdmE_recepta;
class TdmRecepty;
class TQelClientDataSet;
struct WydrukDoWysylki;

inline constexpr const char* kLekarzInnyNizUzytkownik = "Lekarz na recepcie różny od bieżącego użytkownika";
inline constexpr const char* kBrakPozycjiDoAnulowania = "Brak pozycji recepty do anulowania";
inline constexpr const char* kBrakDanychERecepty = "Brak danych e-recepty";
inline constexpr const char* kBrakTelefonuSMS = "Brak danych o telefonie pacjenta z obsługą SMS";

class TdmAkcjeP1Recept {
public:
    // One P1 call under its description ("Wysyłanie recepty do P1"); the
    // window shows the text and the wait cursor around it. Unset: the call
    // simply runs.
    using Wywolanie = std::function<void(const char* opis, const std::function<void()>& praca)>;

    TdmAkcjeP1Recept(TdmRecepty& recepty, TdmE_recepta& wymiana);

    Wywolanie wywolanie;
    // The pause before the second call of a package P1 queued (ms).
    int przerwaOczekiwania = 5000;

    // The prescription's issuing doctor is the user signed in.
    void SprawdzLekarza(std::int64_t uzytkownik) const;
    // The current prescription's items as P1 takes them; the rows are read
    // again afterwards, also after a refusal.
    void SprawdzPozycje();
    // The headers and items read again, back on the current prescription.
    void OdswiezPozycje();

    // The send; a package P1 only queued is fetched after the pause.
    void Wyslij();
    bool Wyslano() const { return wyslano_; }
    // What the user is told after the send.
    std::string KomunikatWysylki() const;

    // The read-back of a failed send: P1's data, or the record of the send
    // cleared when P1 holds none.
    void OdczytPoBledzie();
    std::string KomunikatOdczytu() const;

    void OdczytStatusow();

    // The cancellation in P1 of a prescription registered there; refused
    // when none of its items may be cancelled.
    void AnulujWP1();
    // Inside the action's transaction: the prescription marked cancelled
    // ("A"), unless it was registered in P1 and P1 cancelled none of it.
    void OznaczAnulowana(bool zarejestrowana);
    // What P1 did of the cancellation.
    std::string KomunikatAnulowania() const;
    // After a refused cancellation: the edits given up, the rows read again.
    void PorzucAnulowanie();

    // A stored document of the current row (the item's "XML", the header's
    // "P1_RESPONSE").
    static std::string Dokument(TQelClientDataSet& ds, const char* pole);
    // The notice carrying the current prescription's PIN to the patient's
    // SMS phone (of type "S", of the unit and patient given).
    WydrukDoWysylki PinDoWysylki(const std::string& telefon, const std::string& mail, std::int64_t pacjent,
                                 std::int64_t zaklad) const;

private:
    void Wywolaj(const char* opis, const std::function<void()>& praca) const;

    TdmRecepty& recepty_;
    TdmE_recepta& wymiana_;
    bool wyslano_ = false;
    bool odczytano_ = false;
};

} // namespace qel
