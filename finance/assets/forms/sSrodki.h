#pragma once
// "Wybór środka": the asset list searched by name, inventory number, state,
// kind and group. Arguments (all optional): 0 the equipment mode, 1 and 2 a
// unit fixed by the caller (key and name), 3 the initial state, 4 true when
// the list stays closed at the first start. The result is the row's "klucz".
#include "QelForms.h"
#include "QelOpenData.h"

#include <memory>
#include <string>

class QLabel;
class QToolButton;
class QLineEdit;

namespace qel {

class TdmSrodki;
class TQelComboBox;
class TQelDBGrid;

class TskSrodki : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskSrodki(QWidget* parent = nullptr);
    ~TskSrodki() override;

    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<TdmSrodki> FdmSrodki;
    TQelOpenDataObject FOpenDataObject;
    int FKluczZakladu = 0;
    std::string FNazwaZakladu;
    bool FWyposazenie = false;
    bool pierwszyStart_ = true;
    bool ukryjDane_ = false;
    void StanKontrolek();
    void Odswiez();

    QWidget* panel_ = nullptr;
    QLineEdit* Nazwa = nullptr;
    QLineEdit* NrInwent = nullptr;
    TQelComboBox* Stan = nullptr;
    QLineEdit* Zaklad = nullptr;
    QToolButton* wybierzZaklad_ = nullptr;
    QToolButton* wyczyscZaklad_ = nullptr;
    FormRef<TqelForm> FskZaklady;
    void UstawZaklad(std::int64_t klucz, const std::string& nazwa);
    void WybierzZaklad();
    TQelComboBox* Rodzaj = nullptr;
    TQelComboBox* Grupa = nullptr;
    QLabel* LRodzaj = nullptr;
    QLabel* LGrupa = nullptr;
    TQelDBGrid* grid_ = nullptr;
};

} // namespace qel
