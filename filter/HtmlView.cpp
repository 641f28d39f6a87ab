/*
 * Gives the abstract view its out-of-line virtual destructor, which does nothing.
 */
#include "filter/HtmlView.h"

CHtmlView::~CHtmlView() = default;
