/*
 * Defines the category lcData, enabled by default from QtInfoMsg upwards.
 */
#include "data/zdatalogging_p.h"

Q_LOGGING_CATEGORY(lcData, "trq.data", QtInfoMsg)
