// Single and multiple choices: the chosen options' texts pass unchanged.
import { array, required } from './pipeline/basics';
import { message, serial } from './pipeline/decorators';
import { createPipeline } from './pipeline/pipeline';
import { serverCheck } from './pipeline/serverCheck';
import { botText } from './pipeline/texts';
import type { ValidationPipelineGenerator } from './pipeline/types';

/** "multipleChoice", "yesNo", "batch" ("accepted"/"denied") and "action": the chosen text. */
export const choice: ValidationPipelineGenerator = (request) =>
  createPipeline().validate(serial(required, request.checkType && serverCheck({ type: request.checkType })));

/** The chosen options' texts; the display value is always a list so that a widget can test membership. */
export const multiSelect: ValidationPipelineGenerator = (request) =>
  createPipeline()
    .format((value: unknown) => (Array.isArray(value) ? value : []))
    .validate(
      serial(
        array(),
        message(botText('pleaseChooseAtLeastOneElementFromTheList'), array({ itemsRequired: true })),
        request.checkType && serverCheck({ type: request.checkType }),
      ),
    );
