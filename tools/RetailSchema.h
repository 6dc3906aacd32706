#pragma once
// Schema of the development copy of the retail database (SQL dialect 1):
// the tables and columns the gadget reads, with the keys and indexes the
// retail system's own database has. Tables are created bare, loaded, then
// given their keys and indexes (much faster than maintaining them per row).
#include <QStringList>

namespace retail {
QStringList SqlTabelas();     // CREATE TABLE ... and the SUBSTR function
QStringList SqlChaves();      // primary keys, then foreign keys
QStringList SqlIndices();     // secondary indexes
QStringList SqlPermissoes();  // read access for every user (the gadget may log in as anyone)
}  // namespace retail
