-- A step of the version only: the drug base's tables follow in the next
-- script.
UPDATE BAZA SET WERSJA = 17.38, ODSWIEZONO = CURRENT_TIMESTAMP;
COMMIT;
