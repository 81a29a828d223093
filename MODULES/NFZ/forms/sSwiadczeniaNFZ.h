#pragma once
// The look-up of the NFZ services of the dictionary ("Świadczenia NFZ") an
// NFZ invoice line takes its service from, over the services module and a
// search object of its own, searched by symbol, name, status and year.
#include "sProduktyNFZ.h"

class QToolButton;

namespace qel {

class TdmSwiadczenia;

class TskSwiadczeniaNFZ : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskSwiadczeniaNFZ(QWidget* parent = nullptr);
    ~TskSwiadczeniaNFZ() override;

    // Argument 0: the year of the first opening, below 1 the current year;
    // later openings keep the year shown.
    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;
    TdmSwiadczenia* Module() const { return FdmSwiadczenia.get(); }
    TQelOpenDataObject& OpenDataObject() { return FOpenDataObject; }

    WarunkiWyszukiwaniaNFZ Warunki;
    QWidget* pnSzukanie = nullptr;
    QLabel* lblPodpowiedz = nullptr;
    QToolButton* btnPierwszy = nullptr;
    QToolButton* btnPoprzedni = nullptr;
    QToolButton* btnNastepny = nullptr;
    QToolButton* btnOstatni = nullptr;
    QToolButton* btnOdswiez = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Przejdz(int wiersz);

    std::unique_ptr<TdmSwiadczenia> FdmSwiadczenia;
    TQelOpenDataObject FOpenDataObject;
};

} // namespace qel
