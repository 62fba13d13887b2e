#pragma once

#include <Qt>

/// Whether \a role is one in which the models of this library show or take the value of a cell.
inline bool isValueRole(int role)
{
    return role == Qt::DisplayRole || role == Qt::EditRole;
}
