#pragma once

class ZGeoDataProcessor;

/// The map that @p processor makes of its fixes alone, as the desktop program's export writes it, must be a document
/// that a strict XML reader reads, hold each fix once on its line and once among its placemarks, at most
/// @p mostFixes of them, and put each on the earth. It must not, where a fix was read that a map could not show.
void checkMapOfFixes(ZGeoDataProcessor &processor, int mostFixes);
