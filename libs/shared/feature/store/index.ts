export * from './rootStore';
export { rootReducer, sliceReducers } from './rootReducer';
