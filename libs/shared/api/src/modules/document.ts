// Uploaded documents and the free chat answer (text and/or documents). An absent answer counts as an
// empty one.
import { array, defaultsTo, falsyToUndefined, required } from './pipeline/basics';
import { one, property, serial, updateProperty } from './pipeline/decorators';
import { createPipeline } from './pipeline/pipeline';
import { texts } from './pipeline/texts';
import type { ValidationPipelineGenerator } from './pipeline/types';

export interface DocumentAnswer {
  documentIds: number[];
}

export interface ChatAnswer {
  text?: string;
  documentIds?: number[];
}

export const document: ValidationPipelineGenerator = (request) =>
  createPipeline()
    .parse(defaultsTo({ documentIds: [] }))
    .validate(
      serial(
        property('documentIds', (ids: unknown) => (ids == null ? texts().requiredField() : undefined)),
        property('documentIds', array({ itemsRequired: !request.optional, maxLength: request.single ? 1 : undefined })),
      ),
    );

export const chat: ValidationPipelineGenerator = () =>
  createPipeline()
    .parse(defaultsTo({ text: '', documentIds: [] }))
    .parse(updateProperty('text', falsyToUndefined))
    .parse(updateProperty('documentIds', (ids: unknown) => ids))
    .format(({ text = '', documentIds = [] }: ChatAnswer) => ({ text, documentIds }))
    .validate(one(property('text', required), property('documentIds', array({ itemsRequired: true }))));
