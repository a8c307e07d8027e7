#pragma once

#include "tests/calc/calc_fixture.h"

// A small store: two stores (the new file's own store renamed, and another), an opening lot, two approved receipts and a draft, two approved
// expenses and a draft, an approved write-off, milk at two prices.
//
//   lot  product   store  qty  price  how it came
//   1    Гречка    1      10   50     opening lot without a date
//   2    Молоко    1      20   80     receipt 1 "П-1" 01.03.2024, supplier 1
//   3    Яйцо      1      100  9      receipt 1
//   4    Молоко    1      10   90     receipt 2 "П-2" 10.03.2024 09:30, supplier 2
//   5    Гречка    2      5    60     receipt 2
//   6    Молоко    1      100  70     receipt 3, a draft of 12.03.2024
//
//   expense 1 "Р-1" 05.03.2024: lot 2 × 5, lot 1 × 2
//   expense 2 "Р-2" 15.03.2024 16:00: lot 2 × 3, lot 4 × 4
//   expense 3, a draft of 16.03.2024: lot 2 × 1
//   write-off 1 "С-1" 20.03.2024: lot 3 × 10
class StoreFixture : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        AddStore();
    }

    static void AddStore() {
        Run({
            "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
            "insert into ed_izmer (id, ename, koef) values (2, 'шт', 1)",
            "insert into products (id, pname, id_ed_izmer, schif) values (1, 'Молоко', 1, '101')",
            "insert into products (id, pname, id_ed_izmer, schif) values (2, 'Яйцо', 2, '102')",
            "insert into products (id, pname, id_ed_izmer, schif) values (3, 'Гречка', 1, '103')",
            "update storages set name='Основной' where IDSS=1",
            "insert into storages (IDSS, name) values (2, 'Овощной')",
            "insert into supplier (id, sname, address, phone) values "
            "(1, 'Молочный двор', 'ул. Луговая, 1', '111-22-33')",
            "insert into supplier (id, sname) values (2, 'Агроторг')",
            "insert into receipt (id, rdate, status, [№docum], id_supplier) values "
            "(1, #03/01/2024#, -1, 'П-1', 1)",
            "insert into receipt (id, rdate, status, [№docum], id_supplier) values "
            "(2, #03/10/2024 09:30#, -1, 'П-2', 2)",
            "insert into receipt (id, rdate, status, [№docum], id_supplier) values "
            "(3, #03/12/2024#, 0, 'П-3', 1)",
            "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
            "status, IDSS) values (1, 3, 10, 50, 1, 0, -1, 1)",
            "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
            "status, IDSS) values (2, 1, 20, 80, 1, 1, 0, 1)",
            "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
            "status, IDSS) values (3, 2, 100, 9, 2, 1, 0, 1)",
            "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
            "status, IDSS) values (4, 1, 10, 90, 1, 2, 0, 1)",
            "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
            "status, IDSS) values (5, 3, 5, 60, 1, 2, 0, 2)",
            "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
            "status, IDSS) values (6, 1, 100, 70, 1, 3, 0, 1)",
            "insert into expence_docum (id, ddate, status, [№docum]) values "
            "(1, #03/05/2024#, -1, 'Р-1')",
            "insert into expence_docum (id, ddate, status, [№docum]) values "
            "(2, #03/15/2024 16:00#, -1, 'Р-2')",
            "insert into expence_docum (id, ddate, status, [№docum]) values "
            "(3, #03/16/2024#, 0, 'Р-3')",
            "insert into expense (id, id_storage, quantity, id_expence_docum) values (1, 2, 5, 1)",
            "insert into expense (id, id_storage, quantity, id_expence_docum) values (2, 1, 2, 1)",
            "insert into expense (id, id_storage, quantity, id_expence_docum) values (3, 2, 3, 2)",
            "insert into expense (id, id_storage, quantity, id_expence_docum) values (4, 4, 4, 2)",
            "insert into expense (id, id_storage, quantity, id_expence_docum) values (5, 2, 1, 3)",
            "insert into spisanie (id, wdate, status, [№docum]) values (1, #03/20/2024#, -1, 'С-1')",
            "insert into spisanie_point (id, id_spisanie, id_storage, quantity) values (1, 1, 3, 10)",
        });
    }
};
