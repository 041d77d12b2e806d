#pragma once
// The data centre's member tables: the control's and those of each of its Aux objects. Every
// binding and every driver uses these rows, so each member number is written once.

#include "quonda/drivers/cloudssyn_ids.h"
#include "quonda/drivers/historyaux_ids.h"
#include "quonda/drivers/nmessage_ids.h"
#include "quonda/drivers/ovdebug_ids.h"
#include "quonda/drivers/ovquote_ids.h"
#include "quonda/drivers/qtegrpaux_ids.h"
#include "quonda/drivers/quondactrl_ids.h"
#include "quonda/drivers/quoteaux_ids.h"
#include "quonda/drivers/symbolaux_ids.h"
#include "quonda/drivers/tickaux_ids.h"
