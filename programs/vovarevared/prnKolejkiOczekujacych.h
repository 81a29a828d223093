#pragma once
// "Zestawienia kolejek oczekujących": the current queue orders of the
// hospital ("SZP") and of the clinic's rooms ("PRZ") under the queue
// filters, and the confirmations of the monthly waiting-list reports sent
// to NFZ ("PTW"; "PTO" with the persons of each list). The desk opens it
// with "PRZ".
#include "QelOpenData.h"
#include "QelReportForm.h"

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QWidget;

namespace qel {

class TdmKolejkiOczekujacych;
class TdmZaklady;
class TdmZlecenia;
class TQelButtonedEdit;
class TQelRadioGroup;

class TprnKolejkiOczekujacych : public TqelReportForm {
    Q_OBJECT
public:
    static constexpr const char* kDefinitionType = "TprnKolejkiOczekujacych";

    explicit TprnKolejkiOczekujacych(QWidget* parent = nullptr);
    ~TprnKolejkiOczekujacych() override;

    void Install() override;
    void ShowSelectedReport() override;

    // The parameters of the queue list and of the message list.
    TQelOpenDataObject& WarunkiKolejek() { return FOpenDataKolejek; }
    TQelOpenDataObject& WarunkiKomunikatow() { return FOpenDataObject; }

protected:
    void ActionListQelTestForm() override;

private:
    struct Okres {
        QCheckBox* zaznaczony = nullptr;
        QDateEdit* od = nullptr;
        QDateEdit* doDnia = nullptr;
    };
    QWidget* UtworzWarunkiKolejek(QWidget* strona);
    void UtworzWarunkiKomunikatow(QWidget* strona);
    void Widocznosc();
    void WyborJednostki();
    void WyczyscJednostke();
    void KolejkiBegin(const std::string& typ);
    void KomunikatyBegin(const std::string& typ);
    // The message under the cursor loaded, with its confirmation.
    void KomunikatDoDanych();
    void ZaznaczOkres(Okres& o, const char* nazwa);

    std::unique_ptr<TdmKolejkiOczekujacych> FdmKolejkiOczekujacych;
    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    std::unique_ptr<TdmZaklady> FdmZaklady;
    TQelOpenDataObject FOpenDataObject;
    TQelOpenDataObject FOpenDataKolejek;

    QWidget* tsKolejki_ = nullptr;
    QComboBox* StanKolejki = nullptr;
    TQelRadioGroup* Przypadek = nullptr;
    Okres Wystawione, Realizacja, Rozliczenie, Aktualne;
    QCheckBox* WCzasieUrlopuChoroby = nullptr;
    TQelRadioGroup* TypDozodoru = nullptr;
    TQelRadioGroup* KolejkiNFZ = nullptr;
    TQelButtonedEdit* Jednostka = nullptr;
    QCheckBox* BrakSkierowania = nullptr;
    QCheckBox* PacjenciOnkologiczni = nullptr;
    QCheckBox* WielokrotneZapisy = nullptr;
    TQelRadioGroup* Kolejnosc = nullptr;
    QWidget* pnlKomunikaty_ = nullptr;
    QComboBox* Rok = nullptr;
    QComboBox* Miesiac = nullptr;
    QCheckBox* cbxOstatniaWersja = nullptr;
};

// Registers the form under its class name unless a factory is there.
void ZarejestrujKolejkiOczekujacych();

} // namespace qel
