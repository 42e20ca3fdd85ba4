#include "core/indicators/indicator_generators.h"

void CMaDataGenerator::Generate(const IndicatorInput&) {}
void CVolDataGenerator::Generate(const IndicatorInput&) {}
void CMacdDataGenerator::Generate(const IndicatorInput&) {}
void CKdjDataGenerator::Generate(const IndicatorInput&) {}
void CCciDataGenerator::Generate(const IndicatorInput&) {}
void CRsiDataGenerator::Generate(const IndicatorInput&) {}
void CBollDataGenerator::Generate(const IndicatorInput&) {}
